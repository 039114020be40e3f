#include "FormBehaviour.h"

#include "Globals.h"
#include "GridUtils.h"
#include "MemoEditor.h"
#include "Placement.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

namespace {

// Buttons that Enter presses; check boxes and radio buttons are fields like any other.
bool isPressedByEnter(QWidget *w)
{
    return qobject_cast<QAbstractButton *>(w) && !qobject_cast<QCheckBox *>(w)
           && !qobject_cast<QRadioButton *>(w);
}

// Gives access to QWidget's protected focus-chain step without subclassing the form.
struct FocusChain : QWidget
{
    using QWidget::focusNextPrevChild;
};

bool isMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// A memo field of a form; the text editor window marks its cursor line instead.
bool isMemoField(const QWidget *w)
{
    return isMemo(w) && !qobject_cast<const MemoEditor *>(w);
}

bool isInsideMultiLineEditor(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (isMemo(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

// The edit field that a focused widget stands for (the line edit inside a spin box or
// combo box and the viewport of a memo stand for their owner), or nullptr when it is
// no edit field. Edit fields are line edits, spin boxes and date pickers, drop-downs
// (editable or not) and memo fields.
QWidget *editFieldOf(QWidget *w)
{
    if (!w)
        return nullptr;
    if (QWidget *owner = w->parentWidget()) {
        if (qobject_cast<QLineEdit *>(w)
            && (qobject_cast<QAbstractSpinBox *>(owner) || qobject_cast<QComboBox *>(owner)))
            w = owner;
        else if (isMemoField(owner) && static_cast<QAbstractScrollArea *>(owner)->viewport() == w)
            w = owner;
    }
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || qobject_cast<QComboBox *>(w) || isMemoField(w))
        return w;
    return nullptr;
}

// The palette a field had before it was painted; an invalid value means "not painted".
const char *const kSavedPalette = "flottixPaletteBeforeFocus";

void paintFocused(QWidget *field)
{
    if (!field || field->property(kSavedPalette).isValid())
        return;
    // A field without a palette of its own gets the inherited one back later.
    const QPalette before = field->testAttribute(Qt::WA_SetPalette) ? field->palette() : QPalette();
    field->setProperty(kSavedPalette, QVariant::fromValue(before));
    QPalette painted = field->palette();
    painted.setColor(QPalette::Base, FocusColor);
    // A drop-down that takes no typing is drawn like a button.
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && !combo->isEditable())
        painted.setColor(QPalette::Button, FocusColor);
    field->setPalette(painted);
}

void restoreUnfocused(QWidget *field)
{
    if (!field)
        return;
    const QVariant before = field->property(kSavedPalette);
    if (!before.isValid())
        return;
    field->setProperty(kSavedPalette, QVariant());
    field->setPalette(before.value<QPalette>());
}

// Enter ends an editable drop-down's inline completion ("t" showing "téli") by taking
// it, and its line edit then keeps the key and the focus. The completion is taken
// here instead, so that Enter goes on to the form as in every other field.
void takeInlineCompletion(QComboBox *combo)
{
    QLineEdit *edit = combo->lineEdit();
    QCompleter *completer = edit ? edit->completer() : nullptr;
    if (!completer || completer->completionMode() != QCompleter::InlineCompletion || !edit->hasSelectedText())
        return;
    const QString completion = completer->currentCompletion();
    if (!completion.isEmpty() && edit->selectionEnd() == edit->text().size())
        edit->setText(completion);
}

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

FormBehaviour *FormBehaviour::Attach(QWidget *form, Placement placement, bool enterAsTab)
{
    return new FormBehaviour(form, placement, enterAsTab);
}

FormBehaviour::FormBehaviour(QWidget *form, Placement placement, bool enterAsTab)
    : QObject(form), m_form(form), m_placement(placement), m_enterAsTab(enterAsTab)
{
    form->installEventFilter(this);
}

bool FormBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_form) {
        // An editable drop-down of the form.
        if (m_enterAsTab && isEnter(event))
            takeInlineCompletion(static_cast<QComboBox *>(watched));
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        if (!event->spontaneous()) {
            for (QComboBox *combo : m_form->findChildren<QComboBox *>()) {
                if (combo->isEditable())
                    combo->installEventFilter(this);
            }
        }
        if (!m_placed && !event->spontaneous()) {
            m_placed = true;
            m_designedSize = m_form->size();
            ApplyFontSize(m_form, G().FontSize);
            // The size the font gives, before the frame is placed by it.
            if (m_form->layout())
                m_form->layout()->activate();
            if (m_placement == Placement::Position)
                LoadFormPos(m_form);
            else if (m_placement == Placement::Bounds
                     || m_placement == Placement::BoundsLoadPositionSave)
                LoadFormBounds(m_form, m_designedSize);
        }
        break;
    case QEvent::Hide:
        // Closing a window or ending a dialog hides it; a minimised window gets a
        // spontaneous hide, which keeps the placement unsaved.
        if (m_placed && !event->spontaneous()) {
            if (m_placement == Placement::Position
                || m_placement == Placement::BoundsLoadPositionSave)
                SaveFormPos(m_form);
            else if (m_placement == Placement::Bounds)
                SaveFormBounds(m_form);
        }
        break;
    case QEvent::KeyPress: {
        if (!m_enterAsTab)
            break;
        if (!isEnter(event))
            break;
        QWidget *focused = QApplication::focusWidget();
        if (!focused || isPressedByEnter(focused) || isInsideMultiLineEditor(focused))
            break;
        if (!m_form->isAncestorOf(focused))
            break;
        (m_form->*(&FocusChain::focusNextPrevChild))(true);
        return true;
    }
    default:
        break;
    }
    return false;
}

void ApplyFontSize(QWidget *form, int pointSize)
{
    if (!form || pointSize <= 0)
        return;
    QFont font = form->font();
    font.setPointSize(pointSize);
    form->setFont(font);
}

void InstallFocusColouring()
{
    // One connection per application object.
    static QPointer<QCoreApplication> installedOn;
    if (!qApp || installedOn == QCoreApplication::instance())
        return;
    installedOn = QCoreApplication::instance();
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *old, QWidget *now) {
        QWidget *oldField = editFieldOf(old);
        QWidget *newField = editFieldOf(now);
        if (oldField != newField)
            restoreUnfocused(oldField);
        paintFocused(newField);
    });
}
