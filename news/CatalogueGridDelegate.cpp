#include "CatalogueGridDelegate.h"

#include "ProgramListModel.h"

CatalogueGridDelegate::CatalogueGridDelegate(QObject *parent) : SortColumnDelegate(parent) {}

void CatalogueGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    SortColumnDelegate::initStyleOption(option, index);
    // A selected cell is painted in the selection colour whatever its background.
    if (columns().contains(index.column()))
        return;
    const auto *model = qobject_cast<const ProgramListModel *>(index.model());
    if (model && model->isFree(index.row()))
        option->backgroundBrush = FreeColor;
}
