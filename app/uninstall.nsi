; uninstall.exe, the installed uninstaller's front: fpstatus.nsi builds it, with
;   -DVERSION=... -DICON=... -DUNINSTALLER=the-real-uninstaller.exe -DOUTFILE=uninstall.exe
;
; NSIS's own uninstaller copies itself to the temp folder, starts the copy and exits with 0 at
; once, before the copy has found out anything, so a script that runs "uninstall.exe /S" would
; take a refusal (a program still open) for success. This front runs the real uninstaller from
; a folder of its own in temp, waits for it and exits with its status. Once everything else is
; gone, a second start of that copy removes this file and the folder after this process ends:
; a running program's file cannot be deleted.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!ifndef VERSION | ICON | UNINSTALLER | OUTFILE
  !error "VERSION, ICON, UNINSTALLER and OUTFILE must be defined"
!endif

!include LogicLib.nsh

Name "fpstatus ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "fpstatus"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Удаление fpstatus ${VERSION}"
VIAddVersionKey /LANG=1049 "CompanyName" "fpstatus maintainers"
VIAddVersionKey /LANG=1049 "LegalCopyright" "MIT"

; All of it happens here, before any page: the real uninstaller shows its own.
Function .onInit
  ; A folder of its own in temp: the name GetTempFileName reserves, turned into a folder.
  GetTempFileName $0
  Delete $0
  ClearErrors
  CreateDirectory $0
  SetOutPath $0
  File "/oname=$0\fpstatus-uninstall.exe" "${UNINSTALLER}"
  ${If} ${Errors}
    SetErrorLevel 2
    Quit
  ${EndIf}
  StrCpy $1 ""
  ${If} ${Silent}
    StrCpy $1 "/S "
  ${EndIf}
  ; _?= keeps the copy where it is and names the folder to remove; it must come last, unquoted.
  ClearErrors
  ExecWait '"$0\fpstatus-uninstall.exe" $1_?=$EXEDIR' $2
  ${If} ${Errors}
    StrCpy $2 2
  ${EndIf}
  ${If} $2 = 0
    Exec '"$0\fpstatus-uninstall.exe" /S /finish _?=$EXEDIR'
  ${Else}
    Delete "$0\fpstatus-uninstall.exe"
    SetOutPath $TEMP
    RMDir $0
  ${EndIf}
  SetErrorLevel $2
  Quit
FunctionEnd

Section
SectionEnd
