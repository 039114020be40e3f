/*
 * Builds an edit form from a definition, with one control per listed field, and moves values
 * between those controls and one table row through the record binder. The constructor creates the
 * controls, loads the row, then adds the buttons and links the numeric boxes to the cancel button.
 * Accepting runs the other way: check the numbers, store the controls, let the subclass add its
 * values, post. The event filter watches controls and buttons alike, giving Enter to a focused
 * button and telling the subclass when a field has been left.
 */
#include "MasterEditDialog.h"

#include "core/Database.h"
#include "core/DbTable.h"
#include "DialogButtons.h"
#include "ErrorSink.h"
#include "FormBehaviour.h"
#include "FormPlace.h"
#include "Messages.h"
#include "NumericEdit.h"
#include "RecordBinder.h"
#include "core/Schema.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

bool IsNumeric(const FieldDef *def)
{
    return def && (def->type == FieldType::Int || def->type == FieldType::Float);
}

// Width of a text box: enough for its field, within sensible bounds.
int BoxWidth(const FieldDef *def)
{
    if (IsNumeric(def))
        return 100;
    // A field without a known size counts as 50 characters. At 7 pixels a character, size 20 gives
    // 140, size 5 gives 35 and is raised to 70, and the default 50 gives 350 and is cut to 340.
    const int size = def && def->size > 0 ? def->size : 50;
    return qBound(70, size * 7, 340);
}

}  // namespace

MasterEditDialog::MasterEditDialog(const EditDialogDef &def, DbTable *table, int row, QWidget *parent)
    : QDialog(parent), m_table(table), m_row(row), m_saveErrors(def.saveErrors),
      m_binder(new RecordBinder(table, row, this))
{
    setObjectName(def.objectName);
    setWindowTitle(def.caption);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *layout = new QVBoxLayout(this);
    QWidget *page = this;
    if (def.pageTitle.isEmpty()) {
        m_form = new QFormLayout;
        layout->addLayout(m_form);
    } else {
        auto *tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("PageControl1"));
        // One page only: the tab itself need not take the focus.
        tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
        page = new QWidget(tabs);
        page->setObjectName(QStringLiteral("TabSheet1"));
        m_form = new QFormLayout(page);
        tabs->addTab(page, def.pageTitle);
        layout->addWidget(tabs);
    }

    for (const EditDialogDef::Field &field : def.fields)
        addField(field, page);
    // The values are loaded only after the loop, when every control of the definition has been
    // registered with the binder.
    m_binder->load();
    // Long texts show their beginning.
    for (const FieldBox &box : std::as_const(m_fields)) {
        if (box.edit)
            box.edit->setCursorPosition(0);
    }

    const OkCancelButtons buttons =
        AddOkCancelRow(this, layout, def.picture ? QStringLiteral(":/dialog.svg") : QString());
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    // No default button: Enter in a field moves on like Tab, and only Enter on a
    // focused button presses it (see eventFilter).
    for (QPushButton *button : {m_ok, m_cancel}) {
        button->setDefault(false);
        button->setAutoDefault(false);
        button->installEventFilter(this);
    }
    // This needs its own loop after the buttons are made, because m_cancel does not exist while
    // addField() runs. Without it, a box holding a lone sign would protest when the user moves to
    // the cancel button.
    for (const FieldBox &box : std::as_const(m_fields)) {
        if (box.numeric)
            box.numeric->setUncheckedTarget(m_cancel);
    }
    // The window keeps to the layout's size hint, so it also grows when a subclass adds rows after
    // this constructor.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FormBehaviour::Attach(this, FormBehaviour::Placement::Position);
    InstallFocusColouring();
}

void MasterEditDialog::addField(const EditDialogDef::Field &field, QWidget *page)
{
    // The schema is used only for the box width; a table or field it does not know leaves def
    // null, and the box gets the width of a 50-character text.
    const TableDef *tableDef = FindTable(m_table->tableName());
    const FieldDef *def = tableDef ? tableDef->field(field.name) : nullptr;

    if (!field.section.isEmpty()) {
        auto *section = new QLabel(field.section, page);
        QFont bold = section->font();
        bold.setBold(true);
        section->setFont(bold);
        m_form->addRow(section);
    }

    FieldBox box;
    box.name = field.name;
    box.row = new QHBoxLayout;
    const FormPlace place = FormPlace(m_form).inRow(box.row);
    if (field.codes.isEmpty()) {
        box.control = m_binder->add(QStringLiteral("ed") + field.name, field.name, field.label, place);
        box.edit = qobject_cast<QLineEdit *>(box.control);
        // A field without codes must come back from the binder as a line edit. Anything else ends
        // the construction with an error naming table and field, so later code can rely on
        // box.edit for such fields.
        if (!box.edit)
            throw DbError(QStringLiteral("Nem szövegmező: ") + m_table->tableName() + QLatin1Char('.')
                          + field.name);
        box.numeric = qobject_cast<NumericEdit *>(box.edit);
        box.edit->setFixedWidth(BoxWidth(def));
    } else {
        // box.edit and box.numeric stay null for a drop-down, which is how the loops over m_fields
        // pass it by. Its width is the one for an unknown field, 340.
        box.control = m_binder->addCodeChoice(QStringLiteral("cb") + field.name, field.name, field.label,
                                              field.codes, place);
        box.control->setFixedWidth(BoxWidth(nullptr));
    }
    box.control->installEventFilter(this);
    // The stretch takes up the spare width and keeps the fixed-width control at the left; a widget
    // appended to this row later lands after the stretch.
    box.row->addStretch();
    m_fields.append(box);
}

QLineEdit *MasterEditDialog::fieldEdit(const QString &field) const
{
    return qobject_cast<QLineEdit *>(m_binder->control(field));
}

QWidget *MasterEditDialog::fieldControl(const QString &field) const
{
    return m_binder->control(field);
}

QHBoxLayout *MasterEditDialog::fieldRow(const QString &field) const
{
    for (const FieldBox &box : m_fields) {
        if (box.name.compare(field, Qt::CaseInsensitive) == 0)
            return box.row;
    }
    return nullptr;
}

void MasterEditDialog::accept()
{
    // A number that does not convert is refused before anything is written.
    for (const FieldBox &box : std::as_const(m_fields)) {
        if (box.numeric && !box.numeric->validate())
            return;
    }
    // The order matters: writeExtraFields() runs after store(), so a subclass has the last word on
    // the row, and before post(), so its values are posted with the rest.
    try {
        m_binder->store();
        writeExtraFields();
        m_table->post();
    } catch (const DbError &error) {
        // A lost database is the program's to tell and to connect again.
        if (m_saveErrors == EditDialogDef::SaveErrors::Show && !Database::MainConnectionLost())
            ShowError(QStringLiteral("Hiányos, vagy hibás adatmegadás\r\n") + error.message(), this);
        else
            ReportAppError(error);
        // Returning without QDialog::accept() keeps the dialog open with what the user typed, and
        // the next OK stores and posts again.
        return;
    } catch (const std::exception &error) {
        ReportAppError(error);
        return;
    }
    QDialog::accept();
}

void MasterEditDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for example on restoring a minimised
    // window; the focus then stays where the user left it.
    if (!event->spontaneous() && !m_fields.isEmpty())
        m_fields.first().control->setFocus(Qt::OtherFocusReason);
}

bool MasterEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_ok || watched == m_cancel)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The Enter of the numeric keypad carries KeypadModifier, so that flag is masked out
        // before testing that no modifier is held.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            static_cast<QPushButton *>(watched)->click();
            // The key is used up here, so neither the button nor the dialog handles it a second
            // time.
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a popup, such as a drop-down's list or a context menu, takes the focus
        // only for a while, so the field does not count as left.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (const FieldBox &box : std::as_const(m_fields)) {
                if (box.control == watched) {
                    const QString name = box.name;
                    // A filter runs before the control's own focus handling, so a numeric box may
                    // still hold a text that does not convert when fieldLeft() is called.
                    RunGuarded([this, &name] { fieldLeft(name); });
                    break;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
