/*
 * Polls the application for a modal window and answers each one it finds, so that a walk whose
 * action blocks inside a dialog's own event loop still goes on. A timer calls tick(), which notes
 * the window in m_answered and queues answer(); that keeps the window's texts, picks the reply by
 * window type and adds a line to `seen`. Windows hidden again are dropped from m_answered by the
 * event filter, which lets a reused window be answered at its next showing.
 */
#include "tests/walk/ModalAnswers.h"

#include "platform/grid/DataGrid.h"
#include "platform/report/ui/ReportPreview.h"
#include "tests/walk/VisibleTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace tolvex::test {

namespace {

// The buttons that take a picker's or a query dialog's choice, by object name.
const char *const kWalkAcceptButtons[] = {"btSelect", "suitbSave", "btnOK", "btOk", "btOK", "btnOk"};

QString describeModal(const QWidget *w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

// A dialog is rejected rather than just closed, so that code waiting in exec() gets the Rejected
// result; close() serves modal windows that are not dialogs.
void closeModal(QWidget *w)
{
    if (auto *d = qobject_cast<QDialog *>(w))
        d->reject();
    else
        w->close();
}

} // namespace

ModalAnswers::ModalAnswers()
{
    // Timer events are also delivered by the nested event loop of exec(), so tick() keeps running
    // while the action that opened the window is blocked.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start(15);
}

void ModalAnswers::tick()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_answered.removeIf([](const auto &p) { return p.first.isNull(); });
    // A window noted at 1000 ms is left alone while the clock reads up to 2500 and is closed on
    // the first tick after that.
    for (const auto &[w, at] : std::as_const(m_answered)) {
        if (w == modal) {
            // Answered, yet still open after a while: its answer was refused
            // (a box told why); close it so that the walk goes on.
            if (now - at > 1500) {
                seen << describeModal(modal) + QStringLiteral(": still open after its answer, closed");
                closeModal(modal);
            }
            return;
        }
    }
    // The window is noted before its answer is queued; otherwise the next tick, 15 ms later, would
    // queue a second answer for it.
    m_answered.append({QPointer<QWidget>(modal), now});
    modal->installEventFilter(&m_hideWatch);
    QPointer<QWidget> target = modal;
    // The answer runs from the event loop, so that it may open further modal windows.
    QTimer::singleShot(0, modal, [this, target] {
        // The window may have hidden between the tick and this call, and then it gets no answer.
        // With `modal` as the timer's context, the call is dropped altogether if the window is
        // destroyed first.
        if (target && target->isVisible())
            answer(target);
    });
}

bool ModalAnswers::HideWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        // The filter lasts for one showing; tick() installs it again when it meets the window
        // anew. Returning false below lets the window handle its hide event as usual.
        watched->removeEventFilter(this);
        m_owner->m_answered.removeIf([watched](const auto &p) { return p.first.isNull() || p.first == watched; });
    }
    return false;
}

void ModalAnswers::answer(QWidget *modal)
{
    // The texts are read first, because the answers below close the window.
    if (texts) {
        const QString at = where + QStringLiteral(" · modal ") + describeModal(modal);
        texts->collect(modal, at);
        if (auto *preview = qobject_cast<ReportPreviewDialog *>(modal); preview && preview->preview()->report())
            texts->collectPreview(*preview->preview()->report(), at);
    }
    if (auto *files = qobject_cast<QFileDialog *>(modal)) {
        ++fileDialogs;
        seen << describeModal(modal) + QStringLiteral(": ") + exportFile;
        // The name is typed into the name box and the dialog's accept
        // button pressed, as a user does.
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // These are the object names inside Qt's own file dialog. Where either part is not found,
        // the name is set through the dialog's API instead.
        auto *buttons = files->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QAbstractButton *accept = nullptr;
        if (buttons)
            for (QAbstractButton *b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accept = b;
        if (name && accept) {
            name->setText(exportFile);
            accept->click();
        } else {
            files->selectFile(exportFile);
            // accept() is protected in QFileDialog but public in QDialog, hence the cast; the call
            // is virtual, so the file dialog's own version still runs.
            static_cast<QDialog *>(files)->accept();
        }
        return;
    }
    if (qobject_cast<ReportPreviewDialog *>(modal)) {
        ++previews;
        seen << describeModal(modal) + QStringLiteral(": looked at, closed");
        closeModal(modal);
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // A box of Qt's own (the suite's boxes go through the recorder).
        seen << describeModal(modal) + QStringLiteral(": \"") + box->text() + QStringLiteral("\" closed");
        closeModal(modal);
        return;
    }
    if (pick == Pick::First && acceptFirstRow(modal))
        return;
    seen << describeModal(modal) + QStringLiteral(": cancelled");
    closeModal(modal);
}

// Returns false without pressing anything when the visible grids are all empty or no accept button
// is found, and answer() then cancels the window. A dialog without a grid has no row to choose and
// goes straight to its button.
bool ModalAnswers::acceptFirstRow(QWidget *modal)
{
    const QList<DataGrid *> grids = modal->findChildren<DataGrid *>();
    bool rows = false;
    for (DataGrid *grid : grids) {
        if (grid->isVisible() && grid->rowCount() > 0) {
            grid->setCurrentSourceRow(0);
            rows = true;
            break;
        }
    }
    // A list with nothing in it offers nothing to pick.
    if (!grids.isEmpty() && !rows)
        return false;
    QAbstractButton *accept = nullptr;
    for (const char *name : kWalkAcceptButtons) {
        auto *b = modal->findChild<QAbstractButton *>(QString::fromLatin1(name));
        if (b && b->isVisible() && b->isEnabled()) {
            accept = b;
            break;
        }
    }
    if (!accept) {
        for (QDialogButtonBox *box : modal->findChildren<QDialogButtonBox *>()) {
            if (QPushButton *ok = box->button(QDialogButtonBox::Ok)) {
                accept = ok;
                break;
            }
        }
    }
    if (!accept)
        return false;
    // Noted before the click, since the click may open further modal windows, whose lines then
    // follow this one, or destroy the button whose name is read here.
    seen << describeModal(modal) + QStringLiteral(": first row, ") + accept->objectName();
    accept->click();
    return true;
}

} // namespace tolvex::test
