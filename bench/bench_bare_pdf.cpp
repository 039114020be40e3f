// Reference for the report: writes the given text lines into a PDF with QPdfWriter, a
// line below the other, a new page at each form-feed line. No layout work at all.
//   bench_bare_pdf TEXTS PDF
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: bench_bare_pdf TEXTS PDF\n";
        return 64;
    }
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 1;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(args.at(2));
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&writer))
        return 1;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    painter.setFont(font);
    // The texts of a report page stand in rows of columns; here ten to a row.
    constexpr int Columns = 10;
    const int lineHeight = painter.fontMetrics().height();
    const int margin = writer.resolution() / 2;
    const int columnWidth = (writer.width() - 2 * margin) / Columns;
    int column = 0;
    int y = margin + lineHeight;
    int pages = 1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line == QLatin1String("\f")) {
            if (i + 2 < lines.size()) {
                writer.newPage();
                ++pages;
            }
            column = 0;
            y = margin + lineHeight;
            continue;
        }
        painter.drawText(margin + column * columnWidth, y, line);
        if (++column == Columns) {
            column = 0;
            y += lineHeight;
        }
    }
    painter.end();
    QTextStream(stdout) << "INFO bare PDF: " << lines.size() << " lines, " << pages << " pages\n"
                        << "FIGURE report " << QString::number(double(timer.nsecsElapsed()) / 1e6, 'f', 1) << '\n';
    return 0;
}
