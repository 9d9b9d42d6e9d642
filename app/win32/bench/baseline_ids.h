// Identifiers of the baseline sheet's page templates and controls.
#pragma once

#define IDD_BASE_CONFIG 101
#define IDD_BASE_ACCESS 102
#define IDD_BASE_STATIONS 103
#define IDD_BASE_EVENTS 104
#define IDD_BASE_STATISTICS 105
#define IDD_BASE_ABOUT 106
#define IDD_BASE_BLOCK_ACK 107

#define IDC_BASE_STATIC 1000
#define IDC_BASE_EDIT 1100
#define IDC_BASE_BUTTON 1200
#define IDC_BASE_CHECK 1300
#define IDC_BASE_RADIO 1400
#define IDC_BASE_COMBO 1500
#define IDC_BASE_LIST 1600
#define IDC_BASE_ICON 1700
