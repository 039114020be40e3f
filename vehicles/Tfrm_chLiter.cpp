/*
 * Shows average consumption as a bar chart for one vehicle and period, and can print it or save it
 * as an image. ShowConsumptionChart asks for the period and runs the dialog; the constructor reads
 * the values once into m_values, and the bars, their labels and the scale are all built from that
 * list. Printing and saving both work on the chart view as it stands, so they show the current
 * zoom.
 */
#include "Tfrm_chLiter.h"

#include "Seged.h"
#include "Tfrm_Idoszak.h"
#include "TotalsConsumption.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QFileInfo>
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
    // Buttons in a dialog are auto-default, so without this Enter could trigger one of them, such
    // as printing.
    button->setAutoDefault(false);
    column->addWidget(button);
    return button;
}

// The category axis holds each text once; equal values get invisible zero-width
// spaces so that every bar keeps its own label.
QStringList BarLabels(const QList<double> &values)
{
    QStringList labels;
    for (double value : values) {
        // Values that differ can still round to one text: 7.51 and 7.54 both give 7.5, so the
        // second gets one added space and a third would get two.
        QString label = QString::number(value, 'f', 1);
        while (labels.contains(label))
            label += QChar(0x200B);
        labels.append(label);
    }
    return labels;
}

}  // namespace

Tfrm_chLiter::Tfrm_chLiter(int vehicle, const QDate &from, const QDate &to, QWidget *parent,
                           QSqlDatabase db)
    : QDialog(parent), m_values(ConsumptionBars(db, vehicle, from, to))
{
    setObjectName(QStringLiteral("frm_chLiter"));
    setWindowTitle(QStringLiteral("Átlagos fogyasztás"));
    setSizeGripEnabled(true);
    resize(640, 400);

    auto *set = new QBarSet(QString());
    set->setColor(Qt::red);
    set->setBorderColor(Qt::red);
    set->append(m_values);
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    series->setLabelsPrecision(3);

    m_chart = new QChart;
    m_chart->addSeries(series);
    m_chart->legend()->hide();
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setAnimationOptions(QChart::NoAnimation);

    auto *categories = new QBarCategoryAxis;
    categories->append(BarLabels(m_values));
    m_chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto *axisY = new QValueAxis;
    // Starting at 1 keeps the axis from collapsing to an empty range when there are no values or
    // all are zero; a highest value of 8 gives an axis up to 9.2.
    double top = 1;
    for (double value : m_values)
        top = qMax(top, value);
    axisY->setRange(0, top * 1.15);  // room for the labels above the bars
    m_chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);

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
    // The delimited export of the chart's rows is not offered.
    AddButton(this, buttons, QStringLiteral("btnAdatexport"), QStringLiteral("Adatexport"))->setEnabled(false);
    buttons->addStretch();
    connect(AddButton(this, buttons, QStringLiteral("btnBezar"), QStringLiteral("Bezár")),
            &QPushButton::clicked, this, &QDialog::reject);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Bounds);
}

bool Tfrm_chLiter::saveImage(const QString &fileName)
{
    // An animation still running would be caught half drawn by grab().
    m_chart->setAnimationOptions(QChart::NoAnimation);
    // The suffix picks the image format, so chart.png is written as PNG; a name without one is
    // written as BMP.
    const QString suffix = QFileInfo(fileName).suffix();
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
    // saveImage() would use BMP anyway; adding the suffix makes the file name say so.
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
    QPainter painter(&printer);
    // Without a target rectangle, render() scales the view to fit the page and keeps its
    // proportions.
    m_view->render(&painter);
}

void ShowConsumptionChart(const CardContext &card)
{
    // The period offered starts one month before today; cancelling the question shows no chart.
    QDate to = QDate::currentDate();
    QDate from = AddMonths(to, -1);
    if (!AskPeriod(from, to, card.parent))
        return;
    // The constructor queries the database, so it has to run inside the guard along with exec().
    RunGuarded([&] {
        Tfrm_chLiter chart(card.vehicle, from, to, card.parent);
        chart.exec();
    });
}
