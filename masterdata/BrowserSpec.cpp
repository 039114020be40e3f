/*
 * An empty searchField makes the search follow the current sort order.
 */
#include "BrowserSpec.h"

QString BrowserSpec::searchFieldFor(const QString &orderField) const
{
    return searchField.isEmpty() ? orderField : searchField;
}
