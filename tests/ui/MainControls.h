#pragma once

// The main window's controls and actions as a test reaches them: by the names they carry as
// their objectName, the way anything outside the window finds them.
#include "ui/bars/TUsageBar.h"
#include "ui/fuses/TFusesFrm.h"
#include "ui/grid/THexGridView.h"
#include "ui/pagemap/THintWindow.h"
#include "ui/pagemap/TPageMap.h"
#include "ui/pagemap/TPageMapPane.h"
#include "ui/symbols/TSymbolListFrm.h"
#include "ui/window/TMainFrm.h"
#include "ui/window/TSplitterBar.h"
#include "ui/window/TStatusPanel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QtGlobal>

namespace pagora::test {

// A child of the window by its name; a missing one ends the test program, as no test can go on
// without it.
template <typename T> T* Named(const QObject& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("the main window has no %s", name);
    }
    return child;
}

struct MainControls {
    explicit MainControls(const TMainFrm& window)
        : ActionMainMenuBar1(Named<QMenuBar>(window, "ActionMainMenuBar1")),
          txt1(Named<QLabel>(window, "txt1")), cbb_MC(Named<QComboBox>(window, "cbb_MC")),
          txt2(Named<QLabel>(window, "txt2")), lblFileName(Named<QLabel>(window, "lblFileName")),
          VirtualStringTree1(Named<THexGridView>(window, "VirtualStringTree1")),
          spl1(Named<TSplitterBar>(window, "spl1")), Panel1(Named<TPageMapPane>(window, "Panel1")),
          ScrollBox1(Named<QScrollArea>(window, "ScrollBox1")), pb1(Named<TPageMap>(window, "pb1")),
          pnlStatus(Named<TStatusPanel>(window, "pnlStatus")),
          Label1(Named<QLabel>(window, "Label1")), Label2(Named<QLabel>(window, "Label2")),
          Label3(Named<QLabel>(window, "Label3")), Label4(Named<QLabel>(window, "Label4")),
          PaintBox1(Named<TUsageBar>(window, "PaintBox1")),
          pbPageStatus(Named<TUsageBar>(window, "pbPageStatus")),
          lblRam(Named<QLabel>(window, "lblRam")), lblRamUsed(Named<QLabel>(window, "lblRamUsed")),
          lblChanged(Named<QLabel>(window, "lblChanged")),
          lblCompare(Named<QLabel>(window, "lblCompare")),
          lblChecksum(Named<QLabel>(window, "lblChecksum")),
          lblMessage(Named<QLabel>(window, "lblMessage")),
          lblSignature(Named<QLabel>(window, "lblSignature")),
          lblBoot(Named<QLabel>(window, "lblBoot")),
          lblCollision(Named<QLabel>(window, "lblCollision")),
          lblPage(Named<QLabel>(window, "lblPage")), lblSymbol(Named<QLabel>(window, "lblSymbol")),
          PopupActionBar1(Named<QMenu>(window, "PopupActionBar1")),
          FileOpen1(Named<QAction>(window, "FileOpen1")),
          acClose(Named<QAction>(window, "acClose")), acOption(Named<QAction>(window, "acOption")),
          acGotoAdress(Named<QAction>(window, "acGotoAdress")),
          acAbout(Named<QAction>(window, "acAbout")),
          acSymbols(Named<QAction>(window, "acSymbols")),
          acFuses(Named<QAction>(window, "acFuses")),
          menuSpeicher(Named<QMenu>(window, "menuSpeicher")),
          acFlash(Named<QAction>(window, "acFlash")), acEeprom(Named<QAction>(window, "acEeprom")),
          menuBootbereich(Named<QMenu>(window, "menuBootbereich")),
          acBootLoader(Named<QAction>(window, "acBootLoader")),
          acCompare(Named<QAction>(window, "acCompare")),
          acEndCompare(Named<QAction>(window, "acEndCompare")),
          acNextChange(Named<QAction>(window, "acNextChange")),
          FHintWindow(window.findChild<THintWindow*>()),
          FSymbolList(window.findChild<TSymbolListFrm*>()), FFuses(window.findChild<TFusesFrm*>()) {
    }

    QMenuBar* ActionMainMenuBar1;
    QLabel* txt1;
    QComboBox* cbb_MC;
    QLabel* txt2;
    QLabel* lblFileName;
    THexGridView* VirtualStringTree1;
    TSplitterBar* spl1;
    TPageMapPane* Panel1;
    QScrollArea* ScrollBox1;
    TPageMap* pb1;
    TStatusPanel* pnlStatus;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    TUsageBar* PaintBox1;
    TUsageBar* pbPageStatus;
    QLabel* lblRam;
    QLabel* lblRamUsed;
    QLabel* lblChanged;
    QLabel* lblCompare;
    QLabel* lblChecksum;
    QLabel* lblMessage;
    QLabel* lblSignature;
    QLabel* lblBoot;
    QLabel* lblCollision;
    QLabel* lblPage;
    QLabel* lblSymbol;
    QMenu* PopupActionBar1;
    QAction* FileOpen1;
    QAction* acClose;
    QAction* acOption;
    QAction* acGotoAdress;
    QAction* acAbout;
    QAction* acSymbols;
    QAction* acFuses;
    QMenu* menuSpeicher;
    QAction* acFlash;
    QAction* acEeprom;
    QMenu* menuBootbereich;
    QAction* acBootLoader;
    QAction* acCompare;
    QAction* acEndCompare;
    QAction* acNextChange;
    THintWindow* FHintWindow;
    TSymbolListFrm* FSymbolList; // nullptr until the symbol list was first opened
    TFusesFrm* FFuses;           // nullptr until the fuses' window was first opened
};

// The window's controls, found anew: what the window shows now.
inline MainControls Controls(const TMainFrm& window) {
    return MainControls(window);
}

} // namespace pagora::test
