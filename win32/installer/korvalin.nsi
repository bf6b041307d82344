; The Windows installer: korvalin.exe and korvalin-calc.exe, a Start-menu entry and an uninstaller
; that "Apps & Features" lists. German pages; /S installs and removes without asking.
; Built by CMake (target windows-installer), which passes:
;   /DVERSION=1.0.0 /DSOURCE_DIR=... /DPROGRAM=korvalin.exe /DCALC=korvalin-calc.exe
;   /DICON=korvalin.ico /DOUTFILE=korvalin-setup.exe
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Korvalin"
; The mutex korvalin.exe holds while it runs (kRunningMutexName in win32/application.h), and its
; window's class: either tells that it runs.
!define RUNNING_MUTEX "Local\Korvalin"
!define WINDOW_CLASS "TForm1"
; SYNCHRONIZE: enough to open the mutex, which is all the check does.
!define SYNCHRONIZE 0x00100000
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1031 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1031 "FileDescription" "${PRODUCT} ${VERSION} - Installation"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "LegalCopyright" "2026 Korvalin developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\korvalin.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

; The files of a running program can neither be replaced nor removed: while korvalin.exe runs, ask
; the user to close it, again until it is closed or the user cancels. Silent (/S), and on cancel,
; the setup ends with exit code 2 and changes nothing.
;   ${CloseProgramFirst} "Installation"
!macro CLOSE_PROGRAM_FIRST_FUNCTION PREFIX
Function ${PREFIX}CloseProgramFirst
  Exch $R0  ; "Installation" or "Deinstallation", for the message
  Push $R1
  Push $R2
  ${Do}
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p .R1'
    ${If} $R1 P<> 0
      System::Call 'kernel32::CloseHandle(p R1)'
    ${EndIf}
    FindWindow $R2 "${WINDOW_CLASS}"
    ${If} $R1 P= 0
    ${AndIf} $R2 P= 0
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} läuft noch. Bitte schließen Sie das Programm und wählen Sie dann »Wiederholen«.$\r$\n$\r$\n»Abbrechen« bricht die $R0 ab, ohne etwas zu ändern." \
      /SD IDCANCEL IDRETRY again
    SetErrorLevel 2
    Quit
    again:
  ${Loop}
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro CLOSE_PROGRAM_FIRST_FUNCTION ""
!insertmacro CLOSE_PROGRAM_FIRST_FUNCTION "un."
!define CloseProgramFirst "!insertmacro CALL_CLOSE_PROGRAM_FIRST"
!macro CALL_CLOSE_PROGRAM_FIRST WHAT
  Push "${WHAT}"
  !ifdef __UNINSTALL__
    Call un.CloseProgramFirst
  !else
    Call CloseProgramFirst
  !endif
!macroend

; Removes a file and stops the removal with an error where it stays: a removal that leaves a file
; behind must not report success.
!macro REMOVE_OR_FAIL FILE
  Delete "${FILE}"
  ${If} ${FileExists} "${FILE}"
    SetErrorLevel 2
    MessageBox MB_ICONSTOP "Die Datei ${FILE} konnte nicht entfernt werden. Die Deinstallation wurde abgebrochen." /SD IDOK
    Abort "Die Datei ${FILE} konnte nicht entfernt werden."
  ${EndIf}
!macroend

Function .onInit
  ; 64-bit programs: the 64-bit registry and "Program Files", and the entry for every user.
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} braucht ein 64-Bit-Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
  ${CloseProgramFirst} "Installation"
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
  ${CloseProgramFirst} "Deinstallation"
FunctionEnd

Section "Programm"
  ; Asked again: the program may have been started since the first page.
  ${CloseProgramFirst} "Installation"
  SetOutPath "$INSTDIR"
  File "/oname=korvalin.exe" "${PROGRAM}"
  File "/oname=korvalin-calc.exe" "${CALC}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\korvalin.exe" "" "$INSTDIR\korvalin.exe" 0 \
    SW_SHOWNORMAL "" "Stern-Dreieck-Umwandlung von Widerstandsnetzen"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvalin.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  ${CloseProgramFirst} "Deinstallation"
  ; The programs first, each checked: where one stays, the entry and the uninstaller stay too, so
  ; the removal can be repeated. The directory goes last: once it is gone, everything is.
  !insertmacro REMOVE_OR_FAIL "$INSTDIR\korvalin.exe"
  !insertmacro REMOVE_OR_FAIL "$INSTDIR\korvalin-calc.exe"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
