#pragma once

#include <QComboBox>

// The drop-down list of the brand-logo set: one entry per logo, in the order of the
// set, drawn as the picture alone. The entry number is the number kept in marka.kep.
class LogoPicker : public QComboBox
{
    Q_OBJECT
public:
    explicit LogoPicker(QWidget *parent = nullptr);

    // Selects the entry of a stored kep value; an empty or unknown value selects
    // logo 0.
    void selectLogo(const QVariant &kep);
    int selectedLogo() const { return currentIndex(); }
};
