#pragma once
// The notification panel's list: one row per entry with its two texts, 228 x 41 pixels, thirteen rows
// in sight and scrolling beyond. A thin view of SygnalizacjaAlarmow's entries, refreshed when they
// change; a double click (or Enter) on an entry acknowledges it when it waits for that.

#include <QListWidget>

class SygnalizacjaAlarmow;

class WidokPowiadomien : public QListWidget {
    Q_OBJECT
public:
    explicit WidokPowiadomien(SygnalizacjaAlarmow& s, QWidget* rodzic = nullptr);
    void odswiez();

private:
    SygnalizacjaAlarmow& s_;
};
