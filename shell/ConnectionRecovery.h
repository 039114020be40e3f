#pragma once

#include <QString>

// What the program does when its database goes away under it: the server restarted
// or the network failed, or the SQLite file vanished with its network share.

// When the main connection is lost, tells the user so in Hungarian and connects
// again at once; while that fails, the user may try again or leave it to the next
// action (whose failure comes here again). What was typed stays in its form either
// way. False when the connection is not lost (the error was something else).
bool RecoverLostConnection();

// Before an action: when the user left the lost connection to the next action,
// connects again quietly, so that the action runs on the database that is back.
// Nothing happens when the connection was not given up (a failure then comes to
// RecoverLostConnection as before).
void ReconnectBeforeAction();

// The first line of the messages: the server or the file that was lost.
QString LostConnectionText();
