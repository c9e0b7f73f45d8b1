#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

class QDateTimeEdit;

namespace tolvex {

// The program's date and time formats: the same on every system locale, so
// that a date typed into any box reads the same everywhere.
QString programDateFormat(); // "yyyy-MM-dd"
QString programTimeFormat(); // "HH:mm:ss"

// Sets the program's formats up once for the whole run (later calls only
// change the calendars' language):
// - a date, time or date-and-time box that was given no format of its own
//   shows the program's formats;
// - a box that shows no date takes one typed whole: the program's format
//   ("2026-12-18", also "2026-1-5" or with '/' or '.') or eight digits
//   ("20261218"); a time box takes "10:30" or "10:30:15". What is typed shows
//   in the box while it is typed; Enter, Tab or leaving the box takes it, and
//   an unreadable text leaves the box empty;
// - a separator typed right after a full year, month or hour moves on by one
//   part only, so "2026-12-18" also types into a box showing a date;
// - a calendar opens on today when its box shows no date, and names months
//   and days in `calendarLocale`'s language.
void installProgramDateFormats(const QLocale &calendarLocale);

// A typed date: yyyy-M-d with '-', '/' or '.', or yyyymmdd. Invalid otherwise.
QDate parseTypedDate(const QString &text);
// A typed time: H:mm or H:mm:ss, or hhmm / hhmmss. Invalid otherwise.
QTime parseTypedTime(const QString &text);

// Whether the box shows no date (its least value under an empty text).
bool dateBoxIsEmpty(const QDateTimeEdit *box);

} // namespace tolvex
