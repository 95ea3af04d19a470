/*
 * For a date in 2014 gives 2014 down to 2009.
 */
#include "app/kit/year_choices.h"

QList<int> yearChoices(const QDate &today)
{
    QList<int> years;
    for (int back = 0; back <= 5; ++back)
        years << today.year() - back;
    return years;
}
