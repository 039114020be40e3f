// The C library's numeric locale stays "C" in every process.
//
// Making the application object sets every locale category of the C library from the
// environment (setlocale(LC_ALL, "")), and under LANG=hu_HU.UTF-8 printf/strtod would
// then write and read decimal commas: libxlsxwriter's workbook XML, the PDF writer, SQL
// text and INI values are machine formats that must keep the point. What the user sees
// and types is formatted by QLocale and our own formatters, which do not depend on it.
//
// This file is an object of its own that common passes to every program and test that
// links it (nothing calls into it, so from the static library the linker would leave it
// out); Qt runs the function at the end of each QCoreApplication constructor.

#include <QCoreApplication>

#include <clocale>

namespace {

void KeepCNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(KeepCNumericLocale)
