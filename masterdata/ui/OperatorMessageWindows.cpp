/*
 * Lets operators write messages to each other and shows the incoming ones. In the send window
 * every operator is a row in one of two grids; moving a row to the right makes that operator a
 * receiver, and sending collects the operator numbers from the right grid's hidden column. The
 * popup works apart from it: a hook set in the main window creates one for each message it is
 * called with, fills it, places it at the given point and lets a timer slide it up to its resting
 * height.
 */
#include "masterdata/ui/OperatorMessageWindows.h"

#include "foundation/mainwindow/WindowRegistry.h"
#include "foundation/mainwindow/ui/TfrmMain.h"
#include "foundation/routines/Messages.h"
#include "foundation/session/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvex {

namespace {

// Both grids have the same three columns, so rows can move between them unchanged. The hidden
// third one carries UserNo, which identifies the receiver. A free function has no tr(), hence the
// explicit translation context, which must stay the class name.
QTableWidget *operatorGrid(QWidget *parent, const QString &name)
{
    auto *g = new QTableWidget(0, 3, parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({QCoreApplication::translate("TfrmOASend", "操作员编号"),
                                  QCoreApplication::translate("TfrmOASend", "操作员名称"), QStringLiteral("UserNo")});
    g->setColumnHidden(2, true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Buttons in a dialog are auto-default in Qt, so Enter in the subject line could otherwise
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmOASend::TfrmOASend(QWidget *parent) : TfrmRootDialog(parent)
{
    setObjectName(QStringLiteral("frmOASend"));
    setWindowTitle(tr("OA发送"));
    m_source = operatorGrid(this, QStringLiteral("DBGSource"));
    m_dst = operatorGrid(this, QStringLiteral("DBGDst"));
    auto *grids = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("系统操作员列表"), this));
    left->addWidget(m_source);
    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    QPushButton *one = button(this, QStringLiteral("btAddOne"), QStringLiteral(">"));
    QPushButton *all = button(this, QStringLiteral("btAddAll"), QStringLiteral(">>"));
    QPushButton *back = button(this, QStringLiteral("btDelOne"), QStringLiteral("<"));
    QPushButton *backAll = button(this, QStringLiteral("btDelAll"), QStringLiteral("<<"));
    for (QPushButton *b : {one, all, back, backAll})
        middle->addWidget(b);
    middle->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("信息接收员列表"), this));
    right->addWidget(m_dst);
    grids->addLayout(left, 1);
    grids->addLayout(middle);
    grids->addLayout(right, 1);

    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("edtSubject"));
    m_msg = new QTextEdit(this);
    m_msg->setObjectName(QStringLiteral("EdtMsg"));
    m_msg->setAcceptRichText(true);
    // The text box handles Enter itself, so the dialog has to see its keys first to catch
    // Ctrl+Enter.
    m_msg->installEventFilter(this);
    auto *subject = new QHBoxLayout;
    subject->addWidget(new QLabel(tr("主题："), this));
    subject->addWidget(m_subject, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("发送：Ctrl+Enter"), this));
    bottom->addStretch(1);
    QPushButton *send = button(this, QStringLiteral("btSend"), tr("发 送"));
    QPushButton *quit = button(this, QStringLiteral("btQuit"), tr("退 出"));
    bottom->addWidget(send);
    bottom->addWidget(quit);

    auto *v = new QVBoxLayout(this);
    v->addLayout(grids, 1);
    v->addLayout(subject);
    v->addWidget(m_msg, 1);
    v->addLayout(bottom);
    resize(560, 480);

    connect(one, &QPushButton::clicked, this, &TfrmOASend::moveOne);
    connect(all, &QPushButton::clicked, this, &TfrmOASend::moveAll);
    connect(back, &QPushButton::clicked, this, &TfrmOASend::moveBackOne);
    connect(backAll, &QPushButton::clicked, this, &TfrmOASend::moveBackAll);
    connect(m_source, &QTableWidget::cellDoubleClicked, this, [this] { moveOne(); });
    connect(m_dst, &QTableWidget::cellDoubleClicked, this, [this] { moveBackOne(); });
    connect(send, &QPushButton::clicked, this, [this] { sendClick(); });
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmOASend::IniForm()
{
    TfrmRootDialog::IniForm();
    loadOperators();
}

// Starts over: both grids are emptied, so receivers already picked are dropped and everybody is on
// the left again. A database error is shown, and the window stays open with the rows read so far.
void TfrmOASend::loadOperators()
{
    m_source->setRowCount(0);
    m_dst->setRowCount(0);
    try {
        QSqlQuery q = connection().exec(QStringLiteral("SELECT UserCode, UserName, UserNo FROM JBUser ORDER BY UserCode"));
        while (q.next()) {
            const int row = m_source->rowCount();
            m_source->insertRow(row);
            // The column order of the SELECT is the order of the grid: code, name, hidden UserNo.
            for (int c = 0; c < 3; ++c)
                m_source->setItem(row, c, new QTableWidgetItem(q.value(c).toString()));
        }
    } catch (const DbError &e) {
        showMessage(MessageIcon::Critical, tr("错误"), e.reason(), this);
    }
    // With a row selected, the ">" button works at once.
    if (m_source->rowCount() > 0)
        m_source->selectRow(0);
}

// Appends the row at the end of the other grid, not in code order. takeItem releases each cell to
// the caller and setItem gives it to the target, so cells move without a copy. This must precede
// removeRow, which deletes the items still in the row. A row of -1, which currentRow gives when
// there is none, does nothing.
void TfrmOASend::moveRow(QTableWidget *from, QTableWidget *to, int row)
{
    if (row < 0 || row >= from->rowCount())
        return;
    const int at = to->rowCount();
    to->insertRow(at);
    for (int c = 0; c < 3; ++c)
        to->setItem(at, c, from->takeItem(row, c));
    from->removeRow(row);
}

void TfrmOASend::moveOne() { moveRow(m_source, m_dst, m_source->currentRow()); }
void TfrmOASend::moveBackOne() { moveRow(m_dst, m_source, m_dst->currentRow()); }

void TfrmOASend::moveAll()
{
    // Each move shortens the source by one, so row 0 is always the next: three operators take
    // three moves and keep their order.
    while (m_source->rowCount() > 0)
        moveRow(m_source, m_dst, 0);
}

void TfrmOASend::moveBackAll()
{
    while (m_dst->rowCount() > 0)
        moveRow(m_dst, m_source, 0);
}

// Returns true only after a successful send. An empty subject is accepted; empty text or no
// receiver is not. After a failure, text and receivers stay for another try; after success
// everything is cleared and the receivers must be picked anew.
bool TfrmOASend::sendClick()
{
    // Only plain text is sent, without the formatting of the box. Trimming serves the test alone;
    // the message keeps its spaces and line breaks.
    const QString text = m_msg->toPlainText();
    if (text.trimmed().isEmpty()) {
        ShowHintMsg(tr("请输入发送内容!"), this);
        m_msg->setFocus();
        return false;
    }
    if (m_dst->rowCount() == 0) {
        ShowHintMsg(tr("请选择信息接收人员!"), this);
        return false;
    }
    QStringList receivers;
    // The cell is there for each row, because loadOperators fills all three columns and moveRow
    // moves them together.
    for (int r = 0; r < m_dst->rowCount(); ++r)
        receivers << m_dst->item(r, 2)->text();
    try {
        SendOperatorMessage(connection(), session().strUserNo, receivers, m_subject->text(), text);
    } catch (const DbError &e) {
        showMessage(MessageIcon::Critical, tr("错误"), tr("OA发送失败!") + QLatin1Char('\n') + e.reason(), this);
        return false;
    }
    ShowHintMsg(tr("OA发送成功!"), this);
    loadOperators();
    m_subject->clear();
    m_msg->clear();
    return true;
}

bool TfrmOASend::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_msg && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Covers the main and the keypad Enter key. The modifier is tested as a bit, so
        // Ctrl+Shift+Enter sends too. Returning true swallows the key even when sendClick refuses,
        // so no line break gets into the text.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            sendClick();
            return true;
        }
    }
    return TfrmRootDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TfrmOARec::TfrmOARec(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOARec"));
    setWindowTitle(tr("OA接收"));
    // The popup is created without a parent or any kept pointer, so closing it is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Keeps the keyboard focus where the operator is typing when a message comes in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(299, 243);
    m_sender = new QLabel(this);
    m_sender->setObjectName(QStringLiteral("SendOperator"));
    m_subject = new QLabel(this);
    m_subject->setObjectName(QStringLiteral("lblSubject"));
    m_time = new QLabel(this);
    m_time->setObjectName(QStringLiteral("lblSendTime"));
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("ReceiveMsg"));
    m_text->setReadOnly(true);
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(tr("发送人："), this), 0, 0);
    g->addWidget(m_sender, 0, 1);
    g->addWidget(new QLabel(tr("信息主题："), this), 1, 0);
    g->addWidget(m_subject, 1, 1);
    g->addWidget(new QLabel(tr("发时间："), this), 2, 0);
    g->addWidget(m_time, 2, 1);
    g->addWidget(m_text, 3, 0, 1, 2);
    g->setColumnStretch(1, 1);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(150);
    connect(m_timer, &QTimer::timeout, this, &TfrmOARec::slideStep);
}

// A send time that is not valid gives an empty label. The message is set as plain text, so any
// markup in it appears literally.
void TfrmOARec::setMessage(const OperatorMessage &m)
{
    m_sender->setText(m.SenDName);
    m_subject->setText(m.SendSubject);
    m_time->setText(m.SendTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    m_text->setPlainText(m.SendMsg);
}

// Worked out afresh at each step, from the screen area left free by taskbars and the height
// including the title bar. Without any screen it falls back to 1024 by 768.
int TfrmOARec::restTop() const
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    return operatorMessagePopupRestTop(available, frameGeometry().height());
}

// Call setMessage first, as the window becomes visible here. The timer runs only from this point.
void TfrmOARec::showAt(const QPoint &origin)
{
    move(origin);
    show();
    m_timer->start();
}

// With a resting height of 500, a top of 500 or 480 stops the timer without a move. From 620 the
// popup moves to the step's result and is tested again, which saves one more tick. move() places
// the frame, so positions are read from frameGeometry(); using geometry() would shift the popup by
// the title bar.
void TfrmOARec::slideStep()
{
    const int rest = restTop();
    const int top = frameGeometry().top();
    if (top <= rest) {
        m_timer->stop();
        return;
    }
    move(frameGeometry().left(), operatorMessagePopupStep(top, rest));
    if (frameGeometry().top() <= rest)
        m_timer->stop();
}

void installOperatorMessagePopup(TfrmMain &main)
{
    // Copies the hooks, replaces one and sets them back, so the others stay as they were.
    TfrmMainHooks h = main.hooks();
    h.showOperatorMessage = [](const OperatorMessage &m, const QPoint &origin) {
        // A new window for each call, so several messages can be open together, each until it is
        // closed.
        auto *popup = new TfrmOARec;
        popup->setMessage(m);
        popup->showAt(origin);
    };
    main.setHooks(h);
}

void registerOperatorMessageWindows()
{
    // The popup is not registered, since only the hook creates it.
    WindowRegistry::instance().registerWindow<TfrmOASend>(QStringLiteral("TfrmOASend"));
}

} // namespace tolvex
