#pragma once

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace tolvex::test {

class VisibleTexts;

// Answers the modal windows that an action of the walk opens, the way a user
// who types nothing would: a picker or query dialog is accepted on its first
// row or cancelled (as the walk asks), a print preview is looked at and
// closed, a file dialog gets the walk's export file name (the one thing
// typed), and any other modal window is closed. Nothing is replaced: the
// real windows run and are driven from the event loop.
class ModalAnswers
{
public:
    enum class Pick { First, Cancel };

    ModalAnswers();

    // How pickers and query dialogs are answered from now on.
    Pick pick = Pick::Cancel;
    // The name typed into the next file dialog.
    QString exportFile;
    // Where the texts of every modal window answered are kept, and the step
    // that opened it.
    VisibleTexts *texts = nullptr;
    QString where;

    // "objectName (class): answer" of every modal window answered.
    QStringList seen;
    int previews = 0;
    int fileDialogs = 0;

    // Lines of `seen` added since `mark` (a size of `seen` taken earlier).
    QStringList since(int mark) const { return seen.mid(mark); }

private:
    void tick();
    void answer(QWidget *modal);
    bool acceptFirstRow(QWidget *modal);

    // Forgets an answered window as soon as it hides: a window shown again
    // (an editor the list keeps) is answered anew.
    class HideWatch : public QObject
    {
    public:
        explicit HideWatch(ModalAnswers *owner) : m_owner(owner) {}
        bool eventFilter(QObject *watched, QEvent *event) override;

    private:
        ModalAnswers *m_owner;
    };

    QTimer m_timer;
    HideWatch m_hideWatch{this};
    // Windows answered already, with the time of the answer (a window that
    // stays open after its answer is closed after a while).
    QList<QPair<QPointer<QWidget>, qint64>> m_answered;
};

} // namespace tolvex::test
