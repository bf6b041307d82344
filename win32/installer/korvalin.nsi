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
!include "FileFunc.nsh"

!define PRODUCT "Korvalin"
; The mutex korvalin.exe holds while it runs (kRunningMutexName in win32/application.h), and its
; window's class: either tells that it runs, wherever it was started from.
!define RUNNING_MUTEX "Local\Korvalin"
!define WINDOW_CLASS "TForm1"
; SYNCHRONIZE: enough to open the mutex, and to wait for a process to end.
!define SYNCHRONIZE 0x00100000
!define GENERIC_WRITE 0x40000000
!define FILE_SHARE_ALL 7
!define OPEN_EXISTING 3
!define ERROR_SHARING_VIOLATION 32
!define DELETE 0x00010000
!define FILE_DISPOSITION_INFO 4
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

; The files of a running program can neither be replaced nor removed. A program of the package
; runs while its installed file cannot be opened for writing because another process holds it
; (Windows keeps a started program's file open so), which finds korvalin-calc.exe as well, started
; from a console or a script; korvalin.exe also while its mutex or window exists.
;   !insertmacro IF_IN_USE "$INSTDIR\korvalin.exe" $R3   ; $R3: 1 when in use, else 0
!macro IF_IN_USE FILE RESULT
  StrCpy ${RESULT} 0
  ${If} ${FileExists} "${FILE}"
    System::Call 'kernel32::CreateFileW(w "${FILE}", i ${GENERIC_WRITE}, i ${FILE_SHARE_ALL}, p 0, \
      i ${OPEN_EXISTING}, i 0, p 0) p .s ? e'
    Exch
    Pop ${RESULT}  ; the handle
    ${If} ${RESULT} P= -1
      Pop ${RESULT}  ; the error
      ${If} ${RESULT} = ${ERROR_SHARING_VIOLATION}
        StrCpy ${RESULT} 1
      ${Else}
        StrCpy ${RESULT} 0  ; not in use; writing it will fail and say so
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(p ${RESULT})'
      Pop ${RESULT}
      StrCpy ${RESULT} 0
    ${EndIf}
  ${EndIf}
!macroend

; Pushes the programs of the package that run, "korvalin.exe", "korvalin-calc.exe" or
; "korvalin.exe und korvalin-calc.exe", or "" when none runs.
!macro RUNNING_PROGRAMS_FUNCTION PREFIX
Function ${PREFIX}RunningPrograms
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R1 ""
  System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MUTEX}") p .R2'
  ${If} $R2 P<> 0
    System::Call 'kernel32::CloseHandle(p R2)'
    StrCpy $R1 "korvalin.exe"
  ${Else}
    FindWindow $R2 "${WINDOW_CLASS}"
    !insertmacro IF_IN_USE "$INSTDIR\korvalin.exe" $R3
    ${If} $R2 P<> 0
    ${OrIf} $R3 = 1
      StrCpy $R1 "korvalin.exe"
    ${EndIf}
  ${EndIf}
  !insertmacro IF_IN_USE "$INSTDIR\korvalin-calc.exe" $R3
  ${If} $R3 = 1
    ${If} $R1 == ""
      StrCpy $R1 "korvalin-calc.exe"
    ${Else}
      StrCpy $R1 "$R1 und korvalin-calc.exe"
    ${EndIf}
  ${EndIf}
  Pop $R3
  Pop $R2
  Exch $R1
FunctionEnd
!macroend
!insertmacro RUNNING_PROGRAMS_FUNCTION ""
!insertmacro RUNNING_PROGRAMS_FUNCTION "un."

; While a program of the package runs, asks the user to end it, again until none runs or the user
; cancels. Silent (/S), and on cancel, the setup or removal ends with exit code 2 and changes
; nothing. The buttons are the system's, in the system's language, so the text names none of them.
;   ${CloseProgramFirst} "Installation"
!macro CLOSE_PROGRAM_FIRST_FUNCTION PREFIX
Function ${PREFIX}CloseProgramFirst
  Exch $R0  ; "Installation" or "Deinstallation", for the message
  Push $R1
  ${Do}
    Call ${PREFIX}RunningPrograms
    Pop $R1
    ${If} $R1 == ""
      ${Break}
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT} läuft noch: $R1.$\r$\nBitte beenden Sie $R1 und versuchen Sie es dann erneut.$\r$\n$\r$\nWenn Sie abbrechen, endet die $R0, ohne etwas zu ändern." \
      /SD IDCANCEL IDRETRY again
    SetErrorLevel 2
    Quit
    again:
  ${Loop}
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

; Ends the setup or removal with exit code 2 and the message, shown (also in the details) unless
; silent: nothing that failed may report success.
!macro FAIL MESSAGE
  SetErrorLevel 2
  DetailPrint "${MESSAGE}"
  MessageBox MB_ICONSTOP "${MESSAGE}" /SD IDOK
  Abort "${MESSAGE}"
!macroend

; Writes a file of the package, and fails where it stays as it was: "try" skips a file it cannot
; open and sets the error flag, instead of the system's own prompt whose text names buttons the
; user may not see and whose "Ignore" ends in success.
!macro WRITE_OR_FAIL NAME SOURCE
  ClearErrors
  File "/oname=${NAME}" "${SOURCE}"
  ${If} ${Errors}
    !insertmacro FAIL "Die Datei $INSTDIR\${NAME} konnte nicht geschrieben werden und ist unverändert. Die Installation wurde abgebrochen."
  ${EndIf}
!macroend

; Removes a file and fails where it stays.
!macro REMOVE_OR_FAIL FILE
  Delete "${FILE}"
  ${If} ${FileExists} "${FILE}"
    !insertmacro FAIL "Die Datei ${FILE} konnte nicht entfernt werden. Die Deinstallation wurde abgebrochen."
  ${EndIf}
!macroend

; Removes both programs together or neither: each is opened for writing and deleting, shared with
; no one (which fails while it runs, and keeps it from being started until it is let go), then
; both are marked for deletion, which takes effect as they are let go. Fails (see FAIL) with the
; first that cannot be held or marked, removing nothing.
!macro HOLD_FOR_REMOVAL FILE HANDLE
  StrCpy ${HANDLE} -1
  ${If} ${FileExists} "${FILE}"
    System::Call 'kernel32::CreateFileW(w "${FILE}", i ${GENERIC_WRITE}|${DELETE}, i 0, p 0, \
      i ${OPEN_EXISTING}, i 0, p 0) p .s'
    Pop ${HANDLE}
    ${If} ${HANDLE} P= -1
      StrCpy $R0 "${FILE}"
      Goto let_go
    ${EndIf}
  ${EndIf}
!macroend
!macro MARK_FOR_REMOVAL FILE HANDLE
  ${If} ${HANDLE} P<> -1
    System::Call 'kernel32::SetFileInformationByHandle(p ${HANDLE}, i ${FILE_DISPOSITION_INFO}, *i 1, i 4) i .s'
    Pop $R3
    ${If} $R3 = 0
      StrCpy $R0 "${FILE}"
      Goto unmark
    ${EndIf}
  ${EndIf}
!macroend
Function un.RemovePrograms
  Push $R0  ; the file that stays, or ""
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R0 ""
  StrCpy $R1 -1
  StrCpy $R2 -1
  !insertmacro HOLD_FOR_REMOVAL "$INSTDIR\korvalin-calc.exe" $R1
  !insertmacro HOLD_FOR_REMOVAL "$INSTDIR\korvalin.exe" $R2
  !insertmacro MARK_FOR_REMOVAL "$INSTDIR\korvalin-calc.exe" $R1
  !insertmacro MARK_FOR_REMOVAL "$INSTDIR\korvalin.exe" $R2
  Goto let_go
  unmark:
    ; One could not be marked: none is removed.
    ${If} $R1 P<> -1
      System::Call 'kernel32::SetFileInformationByHandle(p R1, i ${FILE_DISPOSITION_INFO}, *i 0, i 4) i'
    ${EndIf}
    ${If} $R2 P<> -1
      System::Call 'kernel32::SetFileInformationByHandle(p R2, i ${FILE_DISPOSITION_INFO}, *i 0, i 4) i'
    ${EndIf}
  let_go:
    ${If} $R1 P<> -1
      System::Call 'kernel32::CloseHandle(p R1)'
    ${EndIf}
    ${If} $R2 P<> -1
      System::Call 'kernel32::CloseHandle(p R2)'
    ${EndIf}
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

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

; The uninstall entry starts the uninstaller where it stands (_?=), so that whoever runs the entry
; gets the removal's own exit code: started without it, the uninstaller would run a copy of
; itself from the temporary directory and end at once with 0. In place it cannot remove its own
; file, which Windows keeps while it runs: a copy of it, started with /FINISH=<its process id>,
; waits for its end and then removes it and the directory.
Function un.FinishRemoval
  Exch $R1  ; the process id of the uninstaller that ran
  Push $R2
  System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i R1) p .R2'
  ${If} $R2 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p R2, i -1) i'
    System::Call 'kernel32::CloseHandle(p R2)'
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    MessageBox MB_ICONSTOP "Die Datei $INSTDIR\uninstall.exe konnte nicht entfernt werden." /SD IDOK
    SetErrorLevel 2
  ${EndIf}
  ; This copy itself goes at the next start of Windows, as the temporary copies of other
  ; uninstallers do.
  Delete /REBOOTOK "$EXEPATH"
  Pop $R2
  Pop $R1
  Quit
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/FINISH=" $R1
  ${IfNot} ${Errors}
    Push $R1
    Call un.FinishRemoval
  ${EndIf}
  ${CloseProgramFirst} "Deinstallation"
FunctionEnd

Section "Programm"
  ; Asked again: a program may have been started since the first page.
  ${CloseProgramFirst} "Installation"
  ClearErrors
  SetOutPath "$INSTDIR"
  ${If} ${Errors}
    !insertmacro FAIL "Das Verzeichnis $INSTDIR konnte nicht angelegt werden. Die Installation wurde abgebrochen."
  ${EndIf}
  SetOverwrite try
  !insertmacro WRITE_OR_FAIL "korvalin-calc.exe" "${CALC}"
  !insertmacro WRITE_OR_FAIL "korvalin.exe" "${PROGRAM}"
  ClearErrors
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    !insertmacro FAIL "Die Datei $INSTDIR\uninstall.exe konnte nicht geschrieben werden. Die Installation wurde abgebrochen."
  ${EndIf}
  ClearErrors
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\korvalin.exe" "" "$INSTDIR\korvalin.exe" 0 \
    SW_SHOWNORMAL "" "Stern-Dreieck-Umwandlung von Widerstandsnetzen"
  ${If} ${Errors}
    !insertmacro FAIL "Die Verknüpfung $SMPROGRAMS\${PRODUCT}.lnk konnte nicht angelegt werden. Die Installation wurde abgebrochen."
  ${EndIf}

  ClearErrors
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\korvalin.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; _?= last and unquoted, also where the path holds spaces (see un.FinishRemoval).
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  ${If} ${Errors}
    !insertmacro FAIL "Der Eintrag unter HKLM\${UNINSTALL_KEY} konnte nicht geschrieben werden. Die Installation wurde abgebrochen."
  ${EndIf}
SectionEnd

Section "Uninstall"
  ; Asked again: a program may have been started since the confirmation page.
  ${CloseProgramFirst} "Deinstallation"
  ; Each removal checked: where a file stays, the entry and the uninstaller stay too, so the
  ; removal can be repeated. Both programs together or neither, and the Start-menu entry after
  ; them, so that the entry never points to nothing.
  Call un.RemovePrograms
  Pop $R0
  ${If} $R0 != ""
    !insertmacro FAIL "Die Datei $R0 konnte nicht entfernt werden. Die Deinstallation wurde abgebrochen."
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\korvalin-calc.exe"
  ${OrIf} ${FileExists} "$INSTDIR\korvalin.exe"
    !insertmacro FAIL "Die Programme in $INSTDIR konnten nicht entfernt werden. Die Deinstallation wurde abgebrochen."
  ${EndIf}
  !insertmacro REMOVE_OR_FAIL "$SMPROGRAMS\${PRODUCT}.lnk"
  ClearErrors
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} ${Errors}
    !insertmacro FAIL "Der Eintrag unter HKLM\${UNINSTALL_KEY} konnte nicht entfernt werden. Die Deinstallation wurde abgebrochen."
  ${EndIf}
  ${If} $EXEDIR == $INSTDIR
    ; In place: its copy removes the uninstaller and the directory once it has ended.
    System::Call 'kernel32::GetCurrentProcessId() i .R1'
    StrCpy $R2 "$TEMP\${PRODUCT}-uninstall-$R1.exe"
    ClearErrors
    CopyFiles /SILENT "$EXEPATH" "$R2"
    ${IfNot} ${Errors}
      ${If} ${Silent}
        Exec '"$R2" /S /FINISH=$R1 _?=$INSTDIR'
      ${Else}
        Exec '"$R2" /FINISH=$R1 _?=$INSTDIR'
      ${EndIf}
    ${EndIf}
    ${If} ${Errors}
      !insertmacro FAIL "Die Datei $INSTDIR\uninstall.exe konnte nicht entfernt werden. Die Deinstallation wurde abgebrochen."
    ${EndIf}
  ${Else}
    !insertmacro REMOVE_OR_FAIL "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
  ${EndIf}
SectionEnd
