// Resource ids, shared by oculaport.rc and the code.
#pragma once

// Strings
#define IDS_CLASS_NAME        1
#define IDS_PANEL_TITLE       2
#define IDS_LIB_DESCRIPTION   4
#define IDS_CATEGORY          5
// Used when more than one node is selected.
#define IDS_MULTIPLE_SELECTED 6
// Shown as well when the host counts one selected node but then gives none for it.
#define IDS_NONE_SELECTED     7

// Dialogs
#define IDD_PANEL 102
#define IDD_ABOUT 136

// Cursor
#define IDC_PICK_CURSOR 103

// Bitmaps
#define IDB_PICK        105
// Each mask goes into an image list together with its picture, so the two bitmaps need the same
// dimensions.
#define IDB_PICK_MASK   107
#define IDB_ABOUT       114
#define IDB_ABOUT_MASK  115
#define IDB_HELP_MASK   134
#define IDB_HELP        135
#define IDB_LOGO        138
#define IDB_BANNER      141

// Controls of the panel
#define IDC_CLOSE            1001
#define IDC_SELECTION_LABEL  1002
#define IDC_SIDE_TOP         1005
#define IDC_SIDE_FRONT       1006
#define IDC_SIDE_LEFT        1007
#define IDC_SIDE_BOTTOM      1008
#define IDC_SIDE_BACK        1009
#define IDC_SIDE_RIGHT       1010
#define IDC_ALIGN_TO_VIEW    1016
#define IDC_BANNER           1017
#define IDC_DISTANCE_EDIT    1035
// The change message is matched by the spinner's id, not by that of the edit field it is set up
// with.
#define IDC_DISTANCE_SPINNER 1036
#define IDC_SIZE_EDIT        1037
#define IDC_SIZE_SPINNER     1038
#define IDC_ABOUT_BUTTON     1152
#define IDC_HELP_BUTTON      1153
#define IDC_PICK_POINT       1204

// Controls of the about box
#define IDC_LOGO 1057
