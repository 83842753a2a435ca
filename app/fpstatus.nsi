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
; The system PATH, read by every new console.
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
; In the uninstall entry: the PATH entry this installer added, so that the uninstaller takes out
; that one and nothing else. A folder the user had put on PATH is left where it is.
!define PATH_ENTRY_VALUE "PathEntry"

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
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\fpstatus.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Открыть «${CAPTION}»"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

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

; The system PATH's entries, edited as text: each function works on $R0, the PATH as stored
; (unexpanded), and leaves every other character of it as it was.
!macro PATH_FUNCTIONS UN
; $R0 the system PATH, $R1 its type (1 REG_SZ, 2 REG_EXPAND_SZ). The error flag when it cannot
; be read whole: NSIS's strings hold ${NSIS_MAX_STRLEN} characters, and a PATH written back cut
; short would lose the rest, so a longer one is left alone.
Function ${UN}ReadPath
  StrCpy $R0 ""
  StrCpy $R1 2
  System::Call 'advapi32::RegGetValueW(p 0x80000002, w "${ENVIRONMENT_KEY}", w "Path", \
    i 0x1000ffff, *i0R1, p 0, *i0R2) i.R3'
  ClearErrors
  ${If} $R3 = 2 ; ERROR_FILE_NOT_FOUND: no PATH yet
    StrCpy $R1 2
    Return
  ${EndIf}
  ${If} $R3 <> 0
    SetErrors
    Return
  ${EndIf}
  ; Bytes, with the closing null.
  IntOp $R2 $R2 / 2
  ${If} $R2 > ${NSIS_MAX_STRLEN}
    SetErrors
    Return
  ${EndIf}
  ${If} $R1 <> 1
  ${AndIf} $R1 <> 2
    SetErrors
    Return
  ${EndIf}
  ClearErrors
  ReadRegStr $R0 HKLM "${ENVIRONMENT_KEY}" "Path"
FunctionEnd

; Writes $R0 back with its type $R1 and tells the running programs (Explorer, which starts the
; new consoles) that the environment changed.
Function ${UN}WritePath
  ${If} $R1 = 1
    WriteRegStr HKLM "${ENVIRONMENT_KEY}" "Path" $R0
  ${Else}
    WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $R0
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
FunctionEnd

; $R5 the position of the last entry of $R0 that is exactly $R4 (letter case aside), or -1.
Function ${UN}FindPathEntry
  StrLen $6 $R0
  StrLen $7 $R4
  IntOp $R5 $6 - $7
  ${DoWhile} $R5 >= 0
    StrCpy $8 $R0 $7 $R5
    ${If} $8 == $R4
      IntOp $9 $R5 - 1
      StrCpy $8 $R0 1 $9
      ${If} $R5 = 0
      ${OrIf} $8 == ";"
        IntOp $9 $R5 + $7
        StrCpy $8 $R0 1 $9
        ${If} $9 = $6
        ${OrIf} $8 == ";"
          Return
        ${EndIf}
      ${EndIf}
    ${EndIf}
    IntOp $R5 $R5 - 1
  ${Loop}
FunctionEnd

; Takes the entry $R4 out of $R0 with one separator: the one before it, or after it when it is
; the first. The reverse of AddPathEntry, so that PATH is then as it was before.
Function ${UN}RemovePathEntry
  Call ${UN}FindPathEntry
  ${If} $R5 < 0
    Return
  ${EndIf}
  StrLen $7 $R4
  ${If} $R5 > 0
    IntOp $9 $R5 - 1
    StrCpy $8 $R0 $9
    IntOp $9 $R5 + $7
    StrCpy $9 $R0 "" $9
    StrCpy $R0 "$8$9"
  ${Else}
    IntOp $9 $7 + 1
    StrCpy $R0 $R0 "" $9
  ${EndIf}
FunctionEnd
!macroend
!insertmacro PATH_FUNCTIONS ""
!insertmacro PATH_FUNCTIONS "un."

; $R5 1 when an entry of $R0 names the folder $R4 already, as the user may have written it:
; another letter case, a closing backslash, quotes, %ProgramFiles%.
Function PathHoldsFolder
  StrCpy $R5 0
  StrCpy $6 $R4
  Call TrimFolder
  StrCpy $7 $6
  StrCpy $8 $R0
  ${DoWhile} $8 != ""
    ; $6 the first entry of $8, which keeps the rest.
    StrCpy $9 0
    ${Do}
      StrCpy $6 $8 1 $9
      ${IfThen} $6 == "" ${|} ${ExitDo} ${|}
      ${IfThen} $6 == ";" ${|} ${ExitDo} ${|}
      IntOp $9 $9 + 1
    ${Loop}
    StrCpy $6 $8 $9
    IntOp $9 $9 + 1
    StrCpy $8 $8 "" $9
    ExpandEnvStrings $6 $6
    Call TrimFolder
    ${If} $6 == $7
    ${AndIf} $6 != ""
      StrCpy $R5 1
      Return
    ${EndIf}
  ${Loop}
FunctionEnd

; $6 without quotes around it or a backslash at its end.
Function TrimFolder
  StrCpy $9 $6 1
  ${If} $9 == '"'
    StrCpy $6 $6 "" 1
  ${EndIf}
  StrCpy $9 $6 "" -1
  ${If} $9 == '"'
    StrCpy $6 $6 -1
  ${EndIf}
  StrCpy $9 $6 "" -1
  ${If} $9 == "\"
    StrCpy $6 $6 -1
  ${EndIf}
FunctionEnd

; Appends $R4 to $R0; a PATH that ends in a separator keeps one at its end. The error flag when
; the result would not fit in NSIS's strings, or when the folder's name holds a character that
; PATH would read otherwise: ";" would split it into two entries, one of them a folder nobody
; chose, '"' would quote, and "%" in an expandable PATH would name a variable.
Function AddPathEntry
  ClearErrors
  StrLen $6 $R4
  ${For} $7 0 $6
    StrCpy $8 $R4 1 $7
    ${If} $8 == ";"
    ${OrIf} $8 == '"'
    ${OrIf} $8 == "%"
      SetErrors
      Return
    ${EndIf}
  ${Next}
  StrLen $6 $R0
  StrLen $7 $R4
  IntOp $6 $6 + $7
  IntOp $6 $6 + 1 ; the separator
  ClearErrors
  ${If} $6 >= ${NSIS_MAX_STRLEN}
    SetErrors
    Return
  ${EndIf}
  StrCpy $9 $R0 "" -1
  ${If} $R0 == ""
    StrCpy $R0 $R4
  ${ElseIf} $9 == ";"
    StrCpy $R0 "$R0$R4;"
  ${Else}
    StrCpy $R0 "$R0;$R4"
  ${EndIf}
FunctionEnd

Section "fpstatus" SecMain
  SectionIn RO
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

; The tick itself: the work is done below, ticked or not, since unticking it on an upgrade takes
; out the entry the earlier installation added.
Section "Папка программы в PATH" SecPath
SectionEnd

Section "-PathEntry"
  ; $R6: the entry this installation owns once this section is done.
  ReadRegStr $R6 HKLM "${UNINSTALL_KEY}" "${PATH_ENTRY_VALUE}"
  Call ReadPath
  ${If} ${Errors}
    ${If} ${SectionIsSelected} ${SecPath}
    ${OrIf} $R6 != ""
      MessageBox MB_ICONEXCLAMATION "Системная переменная PATH длиннее ${NSIS_MAX_STRLEN} знаков \
        или не читается, и установщик её не меняет. Папку $INSTDIR можно добавить в PATH \
        вручную (см. README.txt)." /SD IDOK
    ${EndIf}
    Return
  ${EndIf}
  StrCpy $R7 $R0
  ${If} $R6 != ""
    ; What the earlier installation added: kept where it stands if it is still wanted and still
    ; there, else taken out.
    StrCpy $R4 $R6
    Call FindPathEntry
    ${If} $R5 < 0
      StrCpy $R6 ""
    ${ElseIf} $R6 != $INSTDIR
    ${OrIfNot} ${SectionIsSelected} ${SecPath}
      Call RemovePathEntry
      StrCpy $R6 ""
    ${EndIf}
  ${EndIf}
  ${If} ${SectionIsSelected} ${SecPath}
  ${AndIf} $R6 == ""
    StrCpy $R4 $INSTDIR
    Call PathHoldsFolder
    ${If} $R5 = 0
      Call AddPathEntry
      ${If} ${Errors}
        MessageBox MB_ICONEXCLAMATION "Папку $INSTDIR установщик в PATH не добавляет: PATH \
          стал бы длиннее ${NSIS_MAX_STRLEN} знаков, или в имени папки есть знак ; $\" или %. \
          Её можно добавить в PATH вручную (см. README.txt)." /SD IDOK
      ${Else}
        StrCpy $R6 $INSTDIR
      ${EndIf}
    ${EndIf}
  ${EndIf}
  ${If} $R0 S!= $R7
    Call WritePath
  ${EndIf}
  ${If} $R6 == ""
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${PATH_ENTRY_VALUE}"
  ${Else}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${PATH_ENTRY_VALUE}" $R6
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} "Окно «${CAPTION}», fpstatus-decode.exe и ярлык в меню «Пуск»."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPath} "Чтобы fpstatus-decode запускался в любой новой командной строке без пути к папке."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  SetShellVarContext all
  ; /NOPATH: the PATH entry unticked, silent or not.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOPATH" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecPath} 0
  ${EndIf}
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "fpstatus ставится для всех пользователей, и для этого нужны права \
      администратора.$\r$\nБез установки программа запускается из zip-архива." /SD IDOK
    SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
    Quit
  ${EndIf}
FunctionEnd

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
  ReadRegStr $R4 HKLM "${UNINSTALL_KEY}" "${PATH_ENTRY_VALUE}"
  ${If} $R4 != ""
    Call un.ReadPath
    ${If} ${Errors}
      MessageBox MB_ICONEXCLAMATION "Системная переменная PATH длиннее ${NSIS_MAX_STRLEN} знаков \
        или не читается, и её не изменить. Уберите из неё вручную: $R4" /SD IDOK
    ${Else}
      StrCpy $R7 $R0
      Call un.RemovePathEntry
      ${If} $R0 S!= $R7
        Call un.WritePath
      ${EndIf}
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

!ifndef EXPORT_UNINSTALLER
  ; Both are in the installer now.
  !delfile "${UNINSTALL_FRONT}"
  !delfile "${UNINSTALLER}"
!endif
