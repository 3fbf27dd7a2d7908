#pragma once

#include <QMainWindow>

// The window of one workspace. For now only the empty frame that start-up shows.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
};
