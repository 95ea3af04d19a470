#pragma once
#include <QString>

// Small text rules shared by the data rules and the documents.

// a-z to A-Z and the Spanish accented vowels and ñ to their accented capitals
// (à, á, ä to Á and so on); every other character is kept.
QString upperWithAccents(const QString &text);

// "SI" for "si", "Si", "s", "S"; "NO" for anything else.
QString yesNo(const QString &text);

// Normalises a value to one of two choices, accepting each choice's first letter
// ("M"/"F" for sex); anything that is not the second choice becomes the first.
QString twoChoice(const QString &first, const QString &second, const QString &value);

// Replaces every occurrence of `search` (matched ignoring case) while it still occurs
// (matched with case), at most 1001 passes: used to fold runs of blanks.
QString replaceRepeatedly(const QString &text, const QString &search, const QString &replacement);
