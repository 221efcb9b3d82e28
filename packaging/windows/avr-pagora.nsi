; The setup program of AVR-Pagora for 64-bit Windows, made by scripts/windows-installer with
; makensis (Debian's nsis). It installs the folder that `cmake --install` lays out (the viewer,
; pagora-info, Qt and the runtime, the examples, the licences) into Program Files, adds a Start
; menu entry, offers the viewer under "Open with" for .hex and .eep files (and opens .eep files
; with it where no other program claims them), and registers its uninstaller under
; "Apps & features". The uninstaller removes
; every file it installed and what it registered; the user's settings (HKEY_CURRENT_USER\
; Software\Kestrelwerk) stay. Both run silently with /S.
;
; Defines from the command line: VERSION, STAGE (the installed folder), FILES (the include
; with the File lines), UNFILES (the include with the Delete lines), LICENSEPAGE, OUTFILE.

; A 64-bit setup program (Debian's nsis has the amd64 stubs and plugins): the program it
; installs is 64-bit, and Wine without its 32-bit part runs it.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "LogicLib.nsh"
!include "MUI2.nsh"

!define PRODUCT "AVR-Pagora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\AVR-Pagora"
!define CLASSES "Software\Classes"
!define APPLICATION_KEY "${CLASSES}\Applications\avr-pagora.exe"
!define PROGID "AVRPagora.Image"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1031 "LegalCopyright" "GPL-3.0-or-later"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSEPAGE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\avr-pagora.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "${PRODUCT}"
  SetShellVarContext all
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\avr-pagora.exe" "" \
    "$INSTDIR\avr-pagora.exe" 0 SW_SHOWNORMAL "" "Speicherabbilder von AVR-Controllern ansehen"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\avr-pagora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}

  ; "Open with" for .hex and .eep files.
  WriteRegStr HKLM "${APPLICATION_KEY}" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr HKLM "${APPLICATION_KEY}\SupportedTypes" ".hex" ""
  WriteRegStr HKLM "${APPLICATION_KEY}\SupportedTypes" ".eep" ""
  WriteRegStr HKLM "${APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\avr-pagora.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\${PROGID}" "" "Intel-HEX-Abbild"
  WriteRegStr HKLM "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\avr-pagora.exe,0"
  WriteRegStr HKLM "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\avr-pagora.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\.hex\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKLM "${CLASSES}\.eep\OpenWithProgids" "${PROGID}" ""
  ; .eep files, which no other program claims, open with the viewer by default.
  ReadRegStr $0 HKLM "${CLASSES}\.eep" ""
  ${If} $0 == ""
    WriteRegStr HKLM "${CLASSES}\.eep" "" "${PROGID}"
  ${EndIf}
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; What it registered for .hex and .eep files, and nothing another program registered.
  DeleteRegKey HKLM "${APPLICATION_KEY}"
  DeleteRegKey HKLM "${CLASSES}\${PROGID}"
  DeleteRegValue HKLM "${CLASSES}\.hex\OpenWithProgids" "${PROGID}"
  DeleteRegValue HKLM "${CLASSES}\.eep\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.hex\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.eep\OpenWithProgids"
  ReadRegStr $0 HKLM "${CLASSES}\.eep" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKLM "${CLASSES}\.eep" ""
  ${EndIf}
  DeleteRegKey /ifempty HKLM "${CLASSES}\.hex"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.eep"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
