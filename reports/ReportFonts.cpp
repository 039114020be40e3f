#include "ReportFonts.h"

#include "ReportDefinition.h"

#include <QHash>
#include <QImage>

#include <memory>

QFont ReportFont(double pointSize, bool bold, bool italic)
{
    QFont font(QString::fromLatin1(ReportFontFamily));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    // Without shaping no ligature replaces "fl" or "fi", so text copied or extracted from
    // a PDF reads as it was written.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPaintDevice *MeasureDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMetre = qRound(MeasureDotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

const QFontMetricsF &ReportMetrics(double pointSize, bool bold, bool italic)
{
    // A report uses a handful of fonts; measuring a row's texts must not build them anew.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> made;
    const QString key = QString::number(pointSize) + (bold ? u'b' : u'-') + (italic ? u'i' : u'-');
    auto found = made.find(key);
    if (found == made.end())
        found = made.insert(
            key, std::make_shared<QFontMetricsF>(ReportFont(pointSize, bold, italic), MeasureDevice()));
    return **found;
}
