/*
 * Takes pasted price text, parses it into months, and compares them with the stored prices before
 * anything is written. The read button only shows the outcome in a label; accepting parses and
 * plans afresh, asks about bad lines and about changed months, then stores and closes. Both paths
 * use the same text box and fallback year, and neither depends on the other having run.
 */
#include "Tfrm_NavArBeillesztes.h"

#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "FuelPricePaste.h"
#include "Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// At most this many bad lines are listed in a message.
constexpr int ListedLines = 12;

QString Listed(const QStringList &lines)
{
    // With 15 lines the first 12 are shown, followed by a line saying that 3 more exist; exactly
    // 12 are shown without that line.
    QString text = lines.mid(0, ListedLines).join(QStringLiteral("\r\n"));
    if (lines.size() > ListedLines)
        text += QStringLiteral("\r\n… és további %1 sor").arg(lines.size() - ListedLines);
    return text;
}

}  // namespace

Tfrm_NavArBeillesztes::Tfrm_NavArBeillesztes(QSqlDatabase db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("frm_NavArBeillesztes"));
    setWindowTitle(QStringLiteral("NAV üzemanyagárak beillesztése"));
    auto *layout = new QVBoxLayout(this);
    auto *hint = new QLabel(QStringLiteral(
        "Illessze be az árak táblázatát a NAV oldaláról vagy egy CSV fájlból. Egy sor egy hónap: "
        "„2026. január”, „január”, „2026.01” vagy „2026-01”, utána az árak "
        "ESZ-95, gázolaj, keverék, LPG sorrendben (vagy ahogy a fejléc sora írja); az üres vagy „-” ár "
        "nem változtatja a tárolt árat."));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("meSzoveg"));
    // The Tab key leaves the box instead of typing a tab; tabs inside pasted text are kept.
    m_text->setTabChangesFocus(true);
    // Without wrapping, each line on screen is one line of the text, which stands for one month.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The clipboard is taken over at opening, so a table copied beforehand needs no separate
    // paste.
    m_text->setPlainText(QApplication::clipboard()->text());
    m_text->setMinimumSize(560, 220);
    layout->addWidget(m_text);

    auto *form = new QFormLayout;
    m_year = new QSpinBox(this);
    m_year->setObjectName(QStringLiteral("seEv"));
    m_year->setRange(1990, 2100);
    m_year->setValue(QDate::currentDate().year());
    form->addRow(QStringLiteral("Év, ha a sor nem írja:"), m_year);
    layout->addLayout(form);

    auto *read = new QPushButton(QStringLiteral("Beolvasás"), this);
    read->setObjectName(QStringLiteral("btBeolvas"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter elsewhere in the
    // dialog could then press this one.
    read->setAutoDefault(false);
    layout->addWidget(read, 0, Qt::AlignLeft);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("lblEredmeny"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_result);
    // The work runs inside RunGuarded because an exception must not leave a slot and pass through
    // Qt's event loop.
    connect(read, &QPushButton::clicked, this, [this] { RunGuarded([this] { showResult(); }); });

    const OkCancelButtons buttons = AddOkCancelRow(this, layout);
    buttons.ok->setText(QStringLiteral("Tárolás"));
    buttons.ok->setAutoDefault(false);
    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
}

void Tfrm_NavArBeillesztes::showResult()
{
    const PastedPrices read = ReadPastedPrices(m_text->toPlainText(), m_year->value());
    const PriceImportPlan plan = PlanPriceImport(m_db, read.rows);
    QStringList lines;
    lines.append(QStringLiteral("Beolvasott hónapok: %1 (új: %2, változó: %3)")
                     .arg(read.rows.size())
                     .arg(plan.newMonths.size())
                     .arg(plan.changedMonths.size()));
    // Only the changed months are listed, as their stored prices would be replaced; new months
    // appear just as a number in the first line.
    if (!plan.changedMonths.isEmpty())
        lines.append(Listed(plan.changedMonths));
    if (!read.badLines.isEmpty())
        lines.append(QStringLiteral("Hibás sorok: %1\r\n").arg(read.badLines.size()) + Listed(read.badLines));
    m_result->setText(lines.join(QStringLiteral("\r\n")));
}

void Tfrm_NavArBeillesztes::accept()
{
    RunGuarded([this] {
        // The text is parsed again here, since it or the year may have been edited after the last
        // press of the read button, or that button never pressed.
        const PastedPrices read = ReadPastedPrices(m_text->toPlainText(), m_year->value());
        if (read.rows.isEmpty()) {
            // Text without any month and text whose lines are all bad get different messages; the
            // second one lists the lines.
            ShowError(read.badLines.isEmpty()
                          ? QStringLiteral("A szövegben nincs beolvasható hónap.")
                          : QStringLiteral("Egyik sor sem olvasható be, semmi nem került tárolásra:\r\n")
                                + Listed(read.badLines),
                      this);
            // This return leaves only the lambda, but QDialog::accept() is then not reached, so
            // the dialog stays open with its text. The two refused questions below work the same
            // way.
            return;
        }
        // The question comes up only when there are bad lines. The count is put into the last
        // literal alone, before joining, so a "%1" within a pasted line is not taken for a
        // placeholder.
        if (!read.badLines.isEmpty()
            && !AskYesNo(QStringLiteral("A következő sorok hibásak, belőlük semmi nem kerül tárolásra:\r\n")
                             + Listed(read.badLines)
                             + QStringLiteral("\r\n\r\nTárolja a többi sor %1 hónapjának árait?")
                                   .arg(read.rows.size()),
                         QStringLiteral("Hibás sorok"), QMessageBox::Warning, this))
            return;
        // The plan is made after the first question and from the good rows only. Months that are
        // merely new are stored without asking.
        const PriceImportPlan plan = PlanPriceImport(m_db, read.rows);
        if (!plan.changedMonths.isEmpty()
            && !AskYesNo(QStringLiteral("A következő hónapok tárolt árai megváltoznak:\r\n")
                             + Listed(plan.changedMonths) + QStringLiteral("\r\n\r\nFolytatja?"),
                         QStringLiteral("Megerősítés"), QMessageBox::Question, this))
            return;
        // Storing comes before closing: if it throws, the accept below is skipped and the pasted
        // text is still there for another try.
        StoreOfficialPrices(m_db, read.rows);
        QDialog::accept();
    });
}
