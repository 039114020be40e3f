// Every process keeps the C library's numeric locale "C" under the Hungarian locale the
// tests (and the users) run in: printf and strtod keep the decimal point that workbook
// XML, PDF, SQL text and INI values need, while QLocale still speaks Hungarian.
#include <QLocale>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>

class TestLocale : public QObject
{
    Q_OBJECT
private slots:
    void numericLocaleStaysC();
};

void TestLocale::numericLocaleStaysC()
{
    // The suite runs under LANG=hu_HU.UTF-8: the locale must exist, or every other
    // category silently falls back to "C" and this test would prove nothing.
    if (qEnvironmentVariable("LANG").startsWith(QLatin1String("hu_HU"))
        && qEnvironmentVariableIsEmpty("LC_ALL")) {
        QVERIFY2(QByteArray(std::setlocale(LC_CTYPE, nullptr)).startsWith("hu_HU"),
                 "the locale hu_HU.UTF-8 is not generated (scripts/deps.sh)");
        QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    }
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %g", 27764.37, 10.7109375);
    QCOMPARE(QByteArray(text), QByteArray("27764.37 10.7109"));
    QCOMPARE(std::strtod("612.9", nullptr), 612.9);
}

QTEST_MAIN(TestLocale)
#include "tst_locale.moc"
