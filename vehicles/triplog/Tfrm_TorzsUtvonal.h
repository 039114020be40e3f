#pragma once

#include "ListWindow.h"
#include "triplog/TripRoute.h"

#include <QSqlDatabase>

class QSqlQueryModel;

// The route list: the distinct routes of the whole trip log, ordered by kihez, with
// an incremental search. Closed by "Elfogad" it has a route to return.
class Tfrm_TorzsUtvonal : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_TorzsUtvonal(QSqlDatabase db, QWidget *parent = nullptr);

    // The current row's route (empty texts and 0 km when the list is empty).
    TripRoute currentRoute() const;

protected:
    void showEvent(QShowEvent *event) override;
    void search(const QString &text) override;
    void fitColumns() override;

private:
    void accepted();
    void closed();

    QSqlQueryModel *m_model = nullptr;
};

// Opens the route list modally; true and route set when a route was accepted.
bool PickRoute(QSqlDatabase db, TripRoute &route, QWidget *parent = nullptr);
