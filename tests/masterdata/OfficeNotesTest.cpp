#include "masterdata/OfficeNotes.h"
#include "masterdata/ui/OfficeNoteWindows.h"
#include "platform/dataset/DataSet.h"
#include "tests/foundation/ModalScript.h"
#include "tests/masterdata/MasterDataFixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

using namespace tolvex;

namespace {

// Operator "002" is 张三 when writing; then renamed 张三丰, and the name
// 张三 goes to a new operator "003". Both are one name to the notes.
class OfficeNotes : public test::MasterDataDb
{
protected:
    void SetUp() override
    {
        test::MasterDataDb::SetUp();
        conn().exec(QStringLiteral("DELETE FROM FZAffiche"));
        conn().exec(QStringLiteral("DELETE FROM FZMemory"));
        conn().exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) VALUES "
                                   "('002', 'op2', '张三', 0, 0), ('003', 'op3', '新人', 0, 0)"));
    }
    // The name 张三 passes from "002" to "003".
    void renameOperators()
    {
        conn().exec(QStringLiteral("UPDATE JBUser SET UserName = '张三丰' WHERE UserNo = '002'"));
        conn().exec(QStringLiteral("UPDATE JBUser SET UserName = '张三' WHERE UserNo = '003'"));
    }
    void loginAs(const char *userNo)
    {
        QSqlQuery q = conn().exec(QStringLiteral("SELECT UserCode, UserName FROM JBUser WHERE UserNo = :u"),
                                  {{"u", QString::fromLatin1(userNo)}});
        ASSERT_TRUE(q.next());
        session().strUserNo = QString::fromLatin1(userNo);
        session().strUserCode = q.value(0).toString();
        session().strUserName = q.value(1).toString();
    }
    // Both lists and their editors are open to the two operators.
    void grantNotes(const char *userNo)
    {
        for (const char *module : {"frmAfficheInfo", "frmFZMemory"})
            for (const char *right : {"bView", "bAdd", "bEdit", "bDelete"})
                conn().exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleID) "
                                           "SELECT :u, s.RightTypeNo, m.ModuleId FROM XTSysRight s, XTModule m "
                                           "WHERE s.AsRightName = :r AND m.ModuleNo = :m"),
                            {{"u", QString::fromLatin1(userNo)}, {"r", QString::fromLatin1(right)},
                             {"m", QString::fromLatin1(module)}});
    }
    // Writes an announcement through its editor, as the operator logged in.
    QString postAffiche(const QString &subject, const QString &content)
    {
        // The editor follows the rights of the list that opens it.
        TfrmAfficheInfo list;
        TfrmAfficheEdit e(&list);
        openEditorAsList(e, "SQLFZAffiche", "FZAffiche", "AfficheNo", RecordMode::New);
        e.findChild<QLineEdit *>(QStringLiteral("edtAfficheSubject"))->setText(subject);
        e.findChild<QPlainTextEdit *>(QStringLiteral("mmoAfficheContent"))->setPlainText(content);
        e.suibtSaveClick();
        return e.KeyValue();
    }
    QString writeMemo(const QString &content, const QDate &excut)
    {
        TfrmFZMemory list;
        TfrmFZMemoryEdit e(&list);
        openEditorAsList(e, "SQLFZMemory", "FZMemory", "FZMemoryNo", RecordMode::New);
        e.findChild<QPlainTextEdit *>(QStringLiteral("mmoMemoryContent"))->setPlainText(content);
        if (excut.isValid())
            e.dtpExcutDate()->setDate(excut);
        e.suibtSaveClick();
        return e.KeyValue();
    }
    static QStringList column(DataSet *ds, const char *field)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex(QString::fromLatin1(field))).toString();
        out.sort();
        return out;
    }
};

} // namespace

// A memo's owner is its operator's number: the other 张三 never sees it, not
// even when another window hands over its key; the author's own list does.
TEST_F(OfficeNotes, MemosBelongToTheOperatorNumberNotTheName)
{
    grantNotes("002");
    grantNotes("003");
    loginAs("002");
    const QString mine = writeMemo(QStringLiteral("二号的备忘"), QDate(2030, 1, 2));
    ASSERT_FALSE(mine.isEmpty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT OperatorNo FROM FZMemory WHERE FZMemoryNo = :k"), {{"k", mine}}),
              QStringLiteral("002"));
    renameOperators();
    loginAs("003");
    const QString theirs = writeMemo(QStringLiteral("三号的备忘"), QDate(2030, 1, 3));

    struct Case {
        const char *user;
        QString drillKey;  // a key handed over by the desktop, or none
        QStringList expected;
    };
    const Case cases[] = {
        {"002", {}, {QStringLiteral("二号的备忘")}},
        {"003", {}, {QStringLiteral("三号的备忘")}},
        {"003", mine, {}},
        {"002", mine, {QStringLiteral("二号的备忘")}},
        {"001", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.drillKey.toStdString());
        loginAs(c.user);
        if (!c.drillKey.isEmpty()) {
            session().strDrillQuery = QStringLiteral("a.FZMemoryNo = :DeskMemo");
            session().drillParams = {{QStringLiteral("DeskMemo"), c.drillKey}};
        }
        TfrmFZMemory list;
        list.show();
        EXPECT_EQ(column(list.dtsBaseData(), "MemoryContent"), c.expected);
        EXPECT_TRUE(session().strDrillQuery.isEmpty());
        // A query of the operator's own stays within their memos.
        list.WMRefreshData();
        EXPECT_EQ(column(list.dtsBaseData(), "MemoryContent"), c.expected);
    }
    Q_UNUSED(theirs);
}

// Everybody reads every announcement; changing and deleting one is for its
// author (by number) and for administrators.
TEST_F(OfficeNotes, AnnouncementsAreChangedOnlyByTheirAuthorOrAnAdministrator)
{
    grantNotes("002");
    grantNotes("003");
    loginAs("002");
    const QString key = postAffiche(QStringLiteral("放假通知"), QStringLiteral("周五放假"));
    ASSERT_FALSE(key.isEmpty()) << messageTexts().join('|').toStdString();
    renameOperators();
    {
        QSqlQuery row = conn().exec(QStringLiteral("SELECT AfficheMan, AfficheManNo, AfficheDate FROM FZAffiche"));
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toString(), QStringLiteral("张三"));
        EXPECT_EQ(row.value(1).toString(), QStringLiteral("002"));
        EXPECT_FALSE(row.value(2).isNull());
    }

    struct Case {
        const char *user;
        bool mayChange;
    };
    for (const Case &c : {Case{"003", false}, Case{"002", true}, Case{"001", true}}) {
        SCOPED_TRACE(c.user);
        loginAs(c.user);
        TfrmAfficheInfo list;
        list.show();
        ASSERT_EQ(list.dtsBaseData()->recordCount(), 1);
        EXPECT_EQ(list.lblSubject()->text(), QStringLiteral("放假通知"));
        EXPECT_EQ(list.mmoContent()->toPlainText(), QStringLiteral("周五放假"));
        messages.clear();
        bool editorOpened = false;
        test::ModalScript script(5000);
        if (c.mayChange)
            script.then(QStringLiteral("frmAfficheEdit"), [&](QWidget *w) {
                editorOpened = true;
                test::clickButton(w, "suibtCancel");
            });
        list.afficheEditClick();
        EXPECT_EQ(editorOpened, c.mayChange);
        EXPECT_EQ(messageTexts().contains(QStringLiteral("只有公告人本人才可以修改！")), !c.mayChange);
        if (!c.mayChange) {
            list.afficheDeleteClick();
            EXPECT_TRUE(messageTexts().contains(QStringLiteral("只有公告人本人才可以删除！")));
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FZAffiche")), 1);
        }
        EXPECT_EQ(mayChangeAffiche(list.isAdministrator(), QStringLiteral("002"), session().strUserNo), c.mayChange);
    }
    // The statement itself refuses the other 张三, whatever a window shows.
    EXPECT_EQ(deleteAffiche(conn(), key, false, QStringLiteral("003")), 0);
    // A row written before numbers were kept is the administrators' only.
    EXPECT_FALSE(mayChangeAffiche(false, QVariant(), QStringLiteral("002")));
    loginAs("001");
    TfrmAfficheInfo list;
    list.show();
    list.afficheDeleteClick();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FZAffiche")), 0);
}

// The editors refuse what the board and the book cannot keep, with their own texts.
TEST_F(OfficeNotes, EditorsRefuseIncompleteNotes)
{
    grantNotes("002");
    loginAs("002");
    struct Case {
        const char *subject;
        const char *content;
        const char *message;
    };
    for (const Case &c : {Case{"", "内容", "公告主题不能为空"}, Case{"主题", "", "公告内容不能为空"}}) {
        messages.clear();
        EXPECT_TRUE(postAffiche(QString::fromUtf8(c.subject), QString::fromUtf8(c.content)).isEmpty());
        EXPECT_TRUE(messageTexts().contains(QString::fromUtf8(c.message))) << messageTexts().join('|').toStdString();
    }
    messages.clear();
    EXPECT_TRUE(writeMemo(QStringLiteral("没有执行时间"), QDate()).isEmpty());
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("请输入执行时间！")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FZAffiche")) + count(QStringLiteral("SELECT COUNT(*) FROM FZMemory")), 0);

    // A new memo starts at the server's time and keeps the time of day typed.
    TfrmFZMemory list;
    TfrmFZMemoryEdit e(&list);
    openEditorAsList(e, "SQLFZMemory", "FZMemory", "FZMemoryNo", RecordMode::New);
    EXPECT_EQ(e.dtpMemoryDate()->date(), GetServerTime(conn()).date());
    e.findChild<QPlainTextEdit *>(QStringLiteral("mmoMemoryContent"))->setPlainText(QStringLiteral("开会"));
    e.dtpExcutDate()->setDate(QDate(2031, 5, 6));
    e.tmExcutDate()->setTime(QTime(14, 30, 0));
    e.suibtSaveClick();
    QString stored = conn().scalar(QStringLiteral("SELECT ExcutDate FROM FZMemory")).toString();
    stored.replace(QLatin1Char('T'), QLatin1Char(' '));
    EXPECT_EQ(stored.left(16), QStringLiteral("2031-05-06 14:30"));
}
