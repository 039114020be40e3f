#pragma once

#include <QPixmap>

// The brand-logo set: 48×48 pictures numbered from 0, drawn by the brand dialog's
// picker, the vehicle card and the reports. A brand's kep field holds a number of
// this set.
inline constexpr int BrandLogoCount = 43;
QString BrandLogoPath(int number);   // ":/logos/logoNN.svg"; logo 0 for a number outside the set
QPixmap BrandLogo(int number, int size = 48);
