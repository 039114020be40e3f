#pragma once

// The headers compiled once into the precompiled header that the libraries and test
// programs share (FLOTTIX_PCH in the top CMakeLists.txt): the Qt and standard headers
// the sources include most. It only saves parsing: every source still includes what
// it uses, and builds the same with FLOTTIX_PCH=OFF.
//
// Only Core, Gui, Widgets and Sql headers belong here, since every target that uses
// the header links these modules; a module's headers that test the QT_<MODULE>_LIB
// macros (QtTest) would make the header unusable for the targets that do not link it.
// QApplication stays out too: through QGuiApplication it declares the X11 type names
// (Display) at global scope, where they collide with names of our own.

// Standard library
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Qt Core
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

// Qt Sql
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// Qt Gui and Widgets
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
