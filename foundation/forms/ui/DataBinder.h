#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QDateTimeEdit;
class QLineEdit;
class QWidget;

namespace tolvex {

class DataSet;

// The property a bound control carries: the name of its field.
inline constexpr const char *kBoundFieldProperty = "tolvexBoundField";

// Binds edit controls to fields of a data set's current row: the controls
// show the row's values, and every change of a control is written to the
// row at once (an empty set starts a new row on the first write).
// Supported: QLineEdit, QPlainTextEdit, QTextEdit, QComboBox (its text, or
// the current item's data where the items carry it),
// QCheckBox (1 ticked, 0 not), QDateEdit / QDateTimeEdit, QSpinBox,
// QDoubleSpinBox.
class DataBinder : public QObject
{
    Q_OBJECT
public:
    explicit DataBinder(DataSet *set, QObject *parent = nullptr);

    void bind(QWidget *control, const QString &field);
    // A line edit that writes its field only when editing finishes (Enter or
    // leaving the box), for boxes whose change runs a look-up.
    void bindOnFinish(QLineEdit *control, const QString &field);
    // Lets a bound date control show and write an empty date: its lowest
    // date stands for null and shows blank, and its calendar opens on today.
    static void makeNullableDate(QDateTimeEdit *control);
    void unbind(QWidget *control);
    QList<QWidget *> controls() const;
    QString fieldOf(QWidget *control) const;
    QWidget *controlOf(const QString &field) const;

    // Shows the current row's values in every control.
    void refresh();

private:
    void load(QWidget *control);
    void write(QWidget *control);

    QPointer<DataSet> m_set;
    QList<QPointer<QWidget>> m_controls;
    QHash<QWidget *, QString> m_fields;
    bool m_loading = false;
};

} // namespace tolvex
