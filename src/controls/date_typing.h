#pragma once

class QDateTimeEdit;

// How a date is typed into every date box of the program, bound to a field or not:
// - a separator ("/", "-" or ".") moves to the next part, unless the part just filled moved
//   there already (the box itself moves on after two digits of a day or a month);
// - a whole date typed as day, month and four-digit year, with separators or as eight digits,
//   is the date taken, wherever the cursor stood when the typing began (a click, Ctrl+A or the
//   focus coming back on the year part would otherwise spread it over the wrong parts);
// - a whole date that does not exist (31/02/2025) is refused in Spanish and the box goes back
//   to what it showed before.
// Digits typed into one part alone (the year, say) keep the box's own behaviour. Only boxes that
// read day, month and four-digit year, in that order, are helped; typing in the time part of a
// date and time box is left to the box.
//
// A box of a time of day alone (hours, minutes) takes the time as typed, from the hours on,
// wherever the cursor stood and whether or not it showed a time: "08:00", "8:00", "8.30",
// "0800"; leaving it (Tab, Enter, the focus going) after "8" takes 08:00 and after "830"
// 08:30. An hour past 23 or minutes past 59 are refused in Spanish and the box goes back.
namespace DateTyping {

// Once for the whole application; later calls do nothing.
void installEverywhere();

// A box that shows a date only to type over while its field has none: a refused date takes it
// back to no date (its minimum).
void setShowsNoDate(QDateTimeEdit *edit, bool on);

}
