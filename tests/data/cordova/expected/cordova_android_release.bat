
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

REM Installing Apache Cordova
CALL NPM install cordova

REM Set your provided Ant home path variable
SET "ANT_HOME=C:\Tools\Ant\"
SET "PATH=%PATH%;%ANT_HOME%bin\"

REM Set your provided Java home path variable
SET "JAVA_HOME=C:\Program Files\Java\jdk-21\"
SET "PATH=%PATH%;%JAVA_HOME%bin\"

REM Set your provided Android home path variable
SET "ANDROID_HOME=C:\Android\Sdk\"
SET "PATH=%PATH%;%ANDROID_HOME%platform-tools\"

REM Adding your Batch start commands to be executed
echo Android start 1
echo Android start 2

REM Add the Android platform for our app
CALL NPX cordova platform add "android@15.1.0"

REM Adding your Batch after commands to be executed
echo Android after

REM Add the custom "cordova-plugin-custom@1.2.3" plugin for our app
CALL NPX cordova plugin add "cordova-plugin-custom@1.2.3"

REM Add the custom "  cordova-plugin-other  " plugin for our app
CALL NPX cordova plugin add "cordova-plugin-other"

REM Add the Device plugin for our app
CALL NPX cordova plugin add cordova-plugin-device

REM Add the Files plugin for our app
CALL NPX cordova plugin add cordova-plugin-file

REM Add the Media plugin for our app
CALL NPX cordova plugin add cordova-plugin-media

REM Add the Network plugin for our app
CALL NPX cordova plugin add cordova-plugin-network-information

REM Add the Location plugin for our app
CALL NPX cordova plugin add cordova-plugin-geolocation

REM Add the Battery plugin for our app
CALL NPX cordova plugin add cordova-plugin-battery-status

REM Add the Dialogs plugin for our app
CALL NPX cordova plugin add cordova-plugin-dialogs

REM Add the Vibration plugin for our app
CALL NPX cordova plugin add cordova-plugin-vibration

REM Add the Camera plugin for our app
CALL NPX cordova plugin add cordova-plugin-camera

REM Add the In App Browser plugin for our app
CALL NPX cordova plugin add cordova-plugin-inappbrowser

REM Add the Recorder plugin for our app
CALL NPX cordova plugin add cordova-plugin-media-capture

REM Add the StatusBar plugin for our app
CALL NPX cordova plugin add cordova-plugin-statusbar

REM Add the Orientation plugin for our app
CALL NPX cordova plugin add cordova-plugin-screen-orientation

REM Build app for the Android platform
CALL NPX cordova build android --release --buildConfig "<output folder>/cordova/android_sign.json"

REM Adding your Batch end commands to be executed
echo Android end

REM Pause the script execution, so we can view the script results
PAUSE
