; The Windows installer, built by tools/package-windows, which passes
;   -DVERSION=2.0.0.1 -DSTAGE=folder-with-the-files -DICON=fpstatus.ico -DOUTFILE=setup.exe
; For all users, under Program Files: a technician who may not install there runs the zip.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!ifndef VERSION | STAGE | ICON | OUTFILE
  !error "VERSION, STAGE, ICON and OUTFILE must be defined"
!endif

; The uninstaller is made in a pass of its own and installed behind a front (uninstall.nsi) that
; waits for it, so that "uninstall.exe /S" exits with the uninstaller's own status.
!ifdef EXPORT_UNINSTALLER
  !uninstfinalize 'cp "%1" "${EXPORT_UNINSTALLER}"'
!else
  ; The Uninstall section and its pages are only for that pass.
  !pragma warning disable 6020
  !define PASS '-V1 -INPUTCHARSET UTF8 -DVERSION="${VERSION}" -DICON="${ICON}"'
  !tempfile UNINSTALLER
  !system 'makensis ${PASS} -DSTAGE="${STAGE}" -DOUTFILE="${UNINSTALLER}.setup" \
    -DEXPORT_UNINSTALLER="${UNINSTALLER}" "${__FILEDIR__}/fpstatus.nsi"' = 0
  !delfile "${UNINSTALLER}.setup"
  !tempfile UNINSTALL_FRONT
  !system 'makensis ${PASS} -DUNINSTALLER="${UNINSTALLER}" -DOUTFILE="${UNINSTALL_FRONT}" \
    "${__FILEDIR__}/uninstall.nsi"' = 0
!endif

!define CAPTION "Состояние регистратора"
!define PUBLISHER "fpstatus maintainers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\fpstatus"
!define SHORTCUT "$SMPROGRAMS\${CAPTION}.lnk"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

Name "fpstatus ${VERSION}"
; The line under the pages names the program, not the NSIS version that built it.
BrandingText "fpstatus"
OutFile "${OUTFILE}"
; An installed copy is upgraded where it lies, even if it was put somewhere else.
InstallDir "$PROGRAMFILES64\fpstatus"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "fpstatus"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка fpstatus ${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "MIT"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\fpstatus.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Открыть «${CAPTION}»"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  SetShellVarContext all
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "fpstatus ставится для всех пользователей, и для этого нужны права \
      администратора.$\r$\nБез установки программа запускается из zip-архива." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
FunctionEnd

; A running program's file can be neither replaced nor deleted: without this the uninstaller
; would drop the entry and leave the file behind, and an upgrade could mix two versions. The
; user closes the programs first, or nothing is changed.
!macro NOT_RUNNING UN
Function ${UN}NotRunning
  retry:
  ${ForEach} $1 0 1 + 1
    ${If} $1 = 0
      StrCpy $2 "$INSTDIR\fpstatus.exe"
    ${Else}
      StrCpy $2 "$INSTDIR\fpstatus-decode.exe"
    ${EndIf}
    ${If} ${FileExists} $2
      ClearErrors
      FileOpen $0 $2 a
      ${If} ${Errors}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Программа $2 открыта. Закройте её и \
          нажмите «Повтор»." /SD IDCANCEL IDRETRY retry
        SetErrorLevel 32 ; ERROR_SHARING_VIOLATION
        Quit
      ${EndIf}
      FileClose $0
    ${EndIf}
  ${Next}
FunctionEnd
!macroend
!insertmacro NOT_RUNNING ""
!insertmacro NOT_RUNNING "un."

Section
  Call NotRunning
  SetOutPath "$INSTDIR"
  File "${STAGE}/fpstatus.exe"
  File "${STAGE}/fpstatus-decode.exe"
  File "${STAGE}/LICENSE"
  File "${STAGE}/README.txt"
!ifdef EXPORT_UNINSTALLER
  WriteUninstaller "$INSTDIR\uninstall.exe"
!else
  File "/oname=uninstall.exe" "${UNINSTALL_FRONT}"
!endif
  CreateShortcut "${SHORTCUT}" "$INSTDIR\fpstatus.exe" "" "$INSTDIR\fpstatus.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "fpstatus (${CAPTION})"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\fpstatus.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/finish" $1
  ${IfNot} ${Errors}
    Call un.Finish
  ${EndIf}
FunctionEnd

; The second start, by uninstall.exe once everything else is gone: as soon as uninstall.exe has
; ended, it and then the folder go; this copy in the temp folder goes at the next restart, as
; NSIS's own copy would.
Function un.Finish
  ${For} $0 1 600
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    Sleep 100
  ${Next}
  RMDir "$INSTDIR"
  Delete /REBOOTOK "$EXEPATH"
  RMDir /REBOOTOK "$EXEDIR"
  Quit
FunctionEnd

; File by file: the folder goes only when nothing else is left in it (un.Finish, with
; uninstall.exe), so an installation into a folder that holds other files never takes them along.
Section Uninstall
  Call un.NotRunning
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\fpstatus.exe"
  Delete "$INSTDIR\fpstatus-decode.exe"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\README.txt"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

!ifndef EXPORT_UNINSTALLER
  ; Both are in the installer now.
  !delfile "${UNINSTALL_FRONT}"
  !delfile "${UNINSTALLER}"
!endif
