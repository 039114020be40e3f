/*
 * Holds the process-wide state, created on the first call of G().
 */
#include "Globals.h"

AppState &G()
{
    static AppState state;
    return state;
}

void RecordAction(const QString &windowName, const QString &actionName)
{
    G().LastAction = windowName + QLatin1Char('.') + actionName;
}
