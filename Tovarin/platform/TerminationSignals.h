#pragma once

#include <QObject>

// Turns SIGINT and SIGTERM into a normal quit of the event loop, so that everything that runs at
// quit (the settings store's last write among it) runs on these signals too.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);
};
