#pragma once

#include <QFont>
#include <QFontMetricsF>

class QPaintDevice;

// Reports measure their texts on one device of a fixed resolution, so that the
// layout does not depend on the screen; the renderers draw at their own resolution.
inline constexpr int MeasureDotsPerInch = 1200;
inline constexpr double MillimetresPerMeasureDot = 25.4 / MeasureDotsPerInch;

QFont ReportFont(double pointSize, bool bold, bool italic);
// The metrics of a report font on the measuring device, made once per font.
const QFontMetricsF &ReportMetrics(double pointSize, bool bold, bool italic);
QPaintDevice *MeasureDevice();
