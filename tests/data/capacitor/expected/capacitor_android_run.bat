
REM Created with Quorvel Vantaro v2026.24
REM More information at https://www.quorvel.com

@ECHO OFF
CLS

ECHO.
ECHO Created with Quorvel Vantaro v2026.24
ECHO.
ECHO More information at https://www.quorvel.com
ECHO.

REM Set this directory as the current one
CD %~dp0

REM Check if NodeJS is properly installed
WHERE node > nul 2> nul
IF %ERRORLEVEL% NEQ 0 (
ECHO Ops! You need to install NodeJS to build Android apps!
ECHO.
ECHO Please, download and install NodeJS from: https://nodejs.org/en/download
ECHO.
PAUSE
EXIT
)
ECHO Installing Capacitor core...
ECHO.

CALL NPM install @capacitor/core

ECHO.
ECHO Installing Capacitor CLI...
ECHO.

CALL NPM install @capacitor/cli

REM Adding your Batch start commands to be executed
echo Android start 1
echo Android start 2

ECHO.
ECHO Installing the Android platform...
ECHO.

CALL NPM install "@capacitor/android@7.6.0"

ECHO.
ECHO Adding the Android platform...
ECHO.

CALL NPX cap add android

ECHO.
ECHO Install App plugin...
ECHO.

CALL NPM install @capacitor/app

REM Add the custom "cordova-plugin-one" plugin for our app
CALL NPM install "cordova-plugin-one"

REM Add the custom "@scope/two" plugin for our app
CALL NPM install "@scope/two"

REM Add the Device plugin for our app
CALL NPM install @capacitor/device

REM Add the Dialogs plugin for our app
CALL NPM install @capacitor/dialog

REM Add the InAppBrowser plugin for our app
CALL NPM install @capacitor/inappbrowser

REM Add the Screen Orientation plugin for our app
CALL NPM install @capacitor/screen-orientation

REM Adding your Batch after commands to be executed
echo Android after

ECHO.
ECHO Sync Android platform...
ECHO.

CALL NPX cap sync android

ECHO.
ECHO Prepare the app version for the Android platform...
ECHO.

CALL NPM install @capawesome/capver
CALL NPX @capawesome/capver set "2.1.7"

ECHO.
ECHO Preparing assets for the Android platform...
ECHO.

CALL NPM install @capacitor/assets
CALL NPX capacitor-assets generate --android

ECHO.
ECHO Build the Android platform...
ECHO.

CALL NPX cap build android

ECHO.
ECHO Run the app for on the Android platform...
ECHO.

CALL NPX cap run android

REM Adding your Batch end commands to be executed
echo Android end

REM Pause the script execution, so we can view the script results
PAUSE
