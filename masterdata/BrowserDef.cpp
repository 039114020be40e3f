/*
 * The fixed search field, when set, wins over the sort field.
 */
#include "BrowserDef.h"

QString BrowserDef::searchFieldFor(const QString &orderField) const
{
    return searchField.isEmpty() ? orderField : searchField;
}
