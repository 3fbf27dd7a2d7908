#pragma once
// Qt headers that nearly every translation unit of the program includes.
#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>
#include <QtSql/QtSql>
#include <QtNetwork/QtNetwork>
