#pragma once
// "Połączenie czujnika": the repeaters through which one radio sensor reaches its controller, from
// the controller's routing pages 1-3.

#include <QDialog>

class QLabel;
class QListWidget;

class TFpolaczenie : public QDialog {
    Q_OBJECT
public:
    explicit TFpolaczenie(QWidget* rodzic = nullptr);
    void Znajdz(const QString& obszar1, const QString& obszar2, const QString& obszar3, int nrCzujnika);

    QLabel* Naglowek;
    QListWidget* ListaRepeaterow;
};

void PokazPolaczenieCzujnika(const QString& obszar1, const QString& obszar2, const QString& obszar3, int nrCzujnika);
