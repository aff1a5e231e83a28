// Precompiled for the test programs that run under a GUI application: what
// every test program gets, and the widgets and Qt Test.
#pragma once

#include "support/testpch.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
