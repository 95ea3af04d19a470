#pragma once
#include "controls/drawn_icons.h"

#include <QString>
#include <QList>

// The main window's commands: action name, captions, shortcut, tag for the action-state
// switch, right number (0: no check), and where the ribbon shows them.
struct MainCommand {
    const char *name;           // the action's object name
    QString caption;            // the action's text
    QString ribbonCaption;      // the ribbon button's text, with its accelerator
    QString shortcut;           // portable key sequence text, may be empty
    int tag;
    int right;
    QString page;               // ribbon page; empty: on no page
    QString group;
    bool large;                 // large button (picture over caption) or small one
    bool separatorBefore;       // a separator line before it in its group
    DrawnIcon icon;
};

// Every command of the main window in ribbon order.
const QList<MainCommand> &mainCommands();

// The commands the main window itself carries out; all others need a registered opener.
bool isSessionCommand(const QString &name);

// Tags of the action-state switch.
constexpr int kTagSignedIn = 0;      // on once a user is signed in
constexpr int kTagDisconnected = 1;  // on while disconnected (the connect command)
constexpr int kTagAlways = 999;      // never switched
