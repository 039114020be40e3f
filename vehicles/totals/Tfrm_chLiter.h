#pragma once

#include "CardContext.h"
#include "core/Database.h"
#include "MemoryDataset.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>

#include <memory>

class QBarSeries;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;

// "Átlagos fogyasztás": the consumption of each refuelling of a period as red bars,
// in order of entry, with the value above each bar.
class Tfrm_chLiter : public QDialog
{
    Q_OBJECT
public:
    Tfrm_chLiter(int vehicle, const QDate &from, const QDate &to, QWidget *parent = nullptr,
                 QSqlDatabase db = QSqlDatabase::database(Database::DefaultConnection));

    const QList<double> &values() const { return m_values; }
    QChartView *chartView() const { return m_view; }
    // The value shown above each bar ("7,3", "1 234,5"), one per bar.
    QStringList valueLabels() const;
    // Where each value label stands, in the chart's coordinates.
    QList<QRectF> valueLabelRects() const;
    // The top centre of each bar, in the chart's coordinates.
    QList<QPointF> barTops() const;

    // Writes the chart as a picture (the format follows the file's extension; BMP when
    // it has none). Returns false when the file cannot be written.
    bool saveImage(const QString &fileName);

private:
    void print();
    void askAndSave();
    // Places the value labels above their bars (after every change of the plot area).
    void placeValueLabels();

    QList<double> m_values;
    std::unique_ptr<MemoryDataset> m_rows;  // the refuellings behind the bars
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QBarSeries *m_series = nullptr;
    QList<QGraphicsSimpleTextItem *> m_labels;  // owned by the chart
};

// "Fogyasztás" of the card's refuelling tab: asks a period (the last month) and
// shows the chart of the card's vehicle for it.
void ShowConsumptionChart(const CardContext &card);
