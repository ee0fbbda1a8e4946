/* Identifiers shared by the resource script and the program: commands, controls and
   resources. Plain #defines, since the resource compiler reads this file too. */
#pragma once

/* Commands of the menu, the toolbar and the accelerators. */
#define IDM_EXIT 40001
#define IDM_ABOUT 40003
#define IDM_OPEN 40028
#define IDM_SAVE 40029
#define IDM_SAVE_AS 40030
#define IDM_FILTER 40045
#define IDM_HISTOGRAM 40046
#define IDM_UNDO 40047
#define IDM_REDO 40048
#define IDM_COPY 40049
#define IDM_ZOOM_FIRST 40050 /* 10 % */
#define IDM_ZOOM_LAST 40062  /* 1600 % */
#define IDM_SELECT_CURSOR 40063
#define IDM_ZOOM_CURSOR 40064
#define IDM_CLOSE 40066
#define IDM_PASTE 40070
#define IDM_FILTER_GUIDE 40071
#define IDM_LANGUAGE_LIST 40072
#define IDM_OPEN_REFERENCES 40073
#define IDM_ZOOM_POPUP 110

/* The view's zoom keys and the selection. */
#define IDM_ZOOM_FIT 40080
#define IDM_ZOOM_IN 40081
#define IDM_ZOOM_OUT 40082
#define IDM_ZOOM_ACTUAL 40083
#define IDM_SELECT_ALL 40084
#define IDM_SELECT_NONE 40085

/* Internal commands of the image view. */
#define IDM_APPLY_ZOOM 109
#define IDM_OPEN_PATH 111

/* Child windows of the frame. */
#define IDC_TOOLBAR 1
#define IDC_STATUSBAR 2
#define IDC_IMAGEVIEW 3

/* Filter dialog and name dialog. */
#define IDC_RED_EDIT 1003
#define IDC_GREEN_EDIT 1004
#define IDC_BLUE_EDIT 1005
#define IDC_STOP 1015
#define IDC_DEFAULT 1024
#define IDC_FILTER_LIST 1030
#define IDC_SAVE 1032
#define IDC_PREVIEW 1033
#define IDC_REFERENCE_LIST 1034
#define IDC_REMOVE_REFERENCE 1035
#define IDC_NAME_EDIT 1003

/* Histogram dialog. */
#define IDC_GRAPH 1021
#define IDC_HISTOGRAM_INFO 1022
#define IDC_CUMULATIVE 1031

/* The list of the language. */
#define IDC_LANGUAGE_TEXT 1040

/* The toolbar's pictures: ten 16 x 16 images side by side, and the same drawn at 24 and
   32 pixels for larger DPIs. */
#define IDB_TOOLBAR 105
#define IDB_TOOLBAR_24 106
#define IDB_TOOLBAR_32 107

/* The recent files of the ﾌｧｲﾙ menu, &1 to &8, and the separator below them. */
#define IDM_RECENT_FIRST 40090
#define IDM_RECENT_LAST 40097
#define IDM_RECENT_SEPARATOR 40098
