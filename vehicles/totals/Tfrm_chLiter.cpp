/*
 * Draws a modal bar chart of consumption for one vehicle and period, with buttons to print it,
 * save it as a picture or export its rows. ShowConsumptionChart asks for the period and builds the
 * dialog, whose constructor loads the bar values and the export rows once; later actions work from
 * those. Value texts are separate graphics items kept in the same order as the values, so an index
 * means the same bar in the values, the bar tops and the labels. Chart signals drive their
 * placement whenever the plot area or the value axis changes.
 */
#include "totals/Tfrm_chLiter.h"

#include "NumberFormat.h"
#include "Seged.h"
#include "Tfrm_Export.h"
#include "Tfrm_Idoszak.h"
#include "totals/TotalsConsumption.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

QPushButton *AddButton(QWidget *parent, QVBoxLayout *column, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so without this Enter could trigger one of them.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

// A bar's value: one decimal at any size, the Hungarian way ("7,3", "1 234,5").
QString BarValueText(double value)
{
    return FormatMasked(value, QStringLiteral("### ### ##0.0"));
}

// The category axis holds each text once; equal values get invisible zero-width
// spaces so that every bar keeps its own label.
QStringList BarLabels(const QList<double> &values)
{
    QStringList labels;
    for (double value : values) {
        QString label = BarValueText(value);
        // Three values that all print as "7,3" become "7,3" with zero, one and two trailing
        // zero-width spaces.
        while (labels.contains(label))
            label += QChar(0x200B);
        labels.append(label);
    }
    return labels;
}

}  // namespace

Tfrm_chLiter::Tfrm_chLiter(int vehicle, const QDate &from, const QDate &to, QWidget *parent,
                           QSqlDatabase db)
    : QDialog(parent), m_values(ConsumptionBars(db, vehicle, from, to)), m_rows(ConsumptionRows(db, vehicle, from, to))
{
    setObjectName(QStringLiteral("frm_chLiter"));
    setWindowTitle(QStringLiteral("Átlagos fogyasztás"));
    setSizeGripEnabled(true);
    resize(640, 400);

    // Ownership passes along as the parts are joined: the series takes the set, and the chart
    // takes the series and the axes.
    auto *set = new QBarSet(QString());
    set->setColor(Qt::red);
    set->setBorderColor(Qt::red);
    set->append(m_values);
    auto *series = new QBarSeries;
    m_series = series;
    series->append(set);
    // The series' own labels write numbers with a point and in exponent form when
    // large; the chart draws its own value texts above the bars instead.
    series->setLabelsVisible(false);

    m_chart = new QChart;
    m_chart->setLocalizeNumbers(true);
    m_chart->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    m_chart->addSeries(series);
    m_chart->legend()->hide();
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setAnimationOptions(QChart::NoAnimation);

    auto *categories = new QBarCategoryAxis;
    categories->append(BarLabels(m_values));
    // An axis must belong to the chart before the series can attach to it, so addAxis comes first
    // for both axes.
    m_chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto *axisY = new QValueAxis;
    // Starting at 1 keeps the range from collapsing when there are no values or all are zero: the
    // axis then runs from 0 to 1.15. A highest bar of 8 gives 9.2.
    double top = 1;
    for (double value : m_values)
        top = qMax(top, value);
    axisY->setRange(0, top * 1.15);  // room for the labels above the bars
    m_chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);

    for (double value : std::as_const(m_values)) {
        // As a child of the chart the text is deleted with it and is positioned in chart
        // coordinates, the same ones mapToPosition returns.
        auto *label = new QGraphicsSimpleTextItem(BarValueText(value), m_chart);
        label->setZValue(10);
        m_labels.append(label);
    }
    // Resizing moves the plot area and a rubber-band zoom changes the range; both shift the bars
    // in pixels. The constructor does not place the labels itself, so they get their first
    // position through these signals.
    connect(m_chart, &QChart::plotAreaChanged, this, &Tfrm_chLiter::placeValueLabels);
    connect(axisY, &QValueAxis::rangeChanged, this, &Tfrm_chLiter::placeValueLabels);

    m_view = new QChartView(m_chart, this);  // the view owns the chart
    m_view->setObjectName(QStringLiteral("chLiter"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setRubberBand(QChartView::RectangleRubberBand);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_view, 1);
    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    connect(AddButton(this, buttons, QStringLiteral("btnNyomtat"), QStringLiteral("Nyomtat")),
            &QPushButton::clicked, this, &Tfrm_chLiter::print);
    connect(AddButton(this, buttons, QStringLiteral("btnMentes"), QStringLiteral("Mentés")),
            &QPushButton::clicked, this, &Tfrm_chLiter::askAndSave);
    connect(AddButton(this, buttons, QStringLiteral("btnAdatexport"), QStringLiteral("Adatexport")),
            &QPushButton::clicked, this, [this] { ShowDelimitedExport(*m_rows, QStringLiteral("Árbevétel.csv"), this); });
    buttons->addStretch();
    connect(AddButton(this, buttons, QStringLiteral("btnBezar"), QStringLiteral("Bezár")),
            &QPushButton::clicked, this, &QDialog::reject);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds);
}

// Category i is centred on x = i, so the point (i, value) maps to the middle of that bar's upper
// edge, in chart coordinates.
QList<QPointF> Tfrm_chLiter::barTops() const
{
    QList<QPointF> tops;
    for (int i = 0; i < m_values.size(); ++i)
        tops.append(m_chart->mapToPosition(QPointF(i, m_values.at(i)), m_series));
    return tops;
}

void Tfrm_chLiter::placeValueLabels()
{
    const QList<QPointF> tops = barTops();
    const QRectF plot = m_chart->plotArea();
    for (int i = 0; i < m_labels.size(); ++i) {
        QGraphicsSimpleTextItem *label = m_labels.at(i);
        const QRectF box = label->boundingRect();
        const QPointF top = tops.at(i);
        // Above the bar; inside the plot area when the bar reaches its top (zoomed).
        const qreal y = qMax(plot.top(), top.y() - box.height() - 2);
        // With a text 14 high and the plot starting at y 20, a bar top at 100 puts the text at 84;
        // a bar top at 30 would give 14 and is held at 20.
        label->setPos(top.x() - box.width() / 2, y);
        // Hides the text when the bar is outside the plot sideways or its top is more than a pixel
        // above it. The one-pixel margin tolerates rounding at the edges, and a top below the plot
        // counts as lying on its bottom edge.
        label->setVisible(plot.adjusted(-1, -1, 1, 1).contains(QPointF(top.x(), qMin(top.y(), plot.bottom()))));
    }
}

QStringList Tfrm_chLiter::valueLabels() const
{
    QStringList texts;
    for (const QGraphicsSimpleTextItem *label : m_labels)
        texts.append(label->text());
    return texts;
}

QList<QRectF> Tfrm_chLiter::valueLabelRects() const
{
    QList<QRectF> rects;
    // A hidden label yields a null rectangle rather than being skipped, so the indexes still match
    // valueLabels().
    for (const QGraphicsSimpleTextItem *label : m_labels)
        rects.append(label->isVisible() ? label->mapRectToParent(label->boundingRect()) : QRectF());
    return rects;
}

bool Tfrm_chLiter::saveImage(const QString &fileName)
{
    // grab() takes the view as it is painted at that moment, zoom included; a running animation
    // would be caught with half-grown bars.
    m_chart->setAnimationOptions(QChart::NoAnimation);
    const QString suffix = QFileInfo(fileName).suffix();
    // The suffix names the format, so "chart.png" is written as "PNG" and a bare name as BMP. A
    // format Qt cannot write makes save() return false.
    const QByteArray format = suffix.isEmpty() ? QByteArray("BMP") : suffix.toUpper().toLatin1();
    return m_view->grab().save(fileName, format.constData());
}

void Tfrm_chLiter::askAndSave()
{
    QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Mentés"), QString(),
        QStringLiteral("Bitmap file-ok (*.bmp);;PNG képek (*.png)"));
    if (fileName.isEmpty())
        return;
    // saveImage falls back to BMP for a bare name anyway; adding the suffix makes the file name
    // agree with its content.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".bmp");
    if (!saveImage(fileName))
        ShowError(QStringLiteral("A kép nem menthető: ") + QDir::toNativeSeparators(fileName), this);
}

void Tfrm_chLiter::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_chart->setAnimationOptions(QChart::NoAnimation);
    // Opening the painter starts the print job, so it waits until the dialog is accepted. Being
    // declared after the printer, it is destroyed first and ends the job while the printer still
    // exists.
    QPainter painter(&printer);
    m_view->render(&painter);
}

void ShowConsumptionChart(const CardContext &card)
{
    QDate to = QDate::currentDate();
    // The period offered at first is the month up to today.
    QDate from = AddMonths(to, -1);
    if (!AskPeriod(from, to, card.parent))
        return;
    RunGuarded([&] {
        // The constructor runs the queries, so it is inside the guarded call together with exec().
        Tfrm_chLiter chart(card.vehicle, from, to, card.parent);
        chart.exec();
    });
}
