#!/bin/sh

# Created with Quorvel Vantaro v2026.24
# More information at https://www.quorvel.com

# Maybe you need to set exec permissions to this script with "chmod +x cordova_electron_run.sh"

# Set this directory as the current one
cd "$(dirname "$0")" || exit 1

echo ""
echo "Created with Quorvel Vantaro v2026.24"
echo ""
echo "More information at https://www.quorvel.com"
echo ""

# Installing Apache Cordova
npm install cordova

# Adding your Shell start commands to be executed
export ELECTRON_MIRROR="https://example.com/"
echo "Electron shell start"

# Rename electron_mac_build.json to build.json for Electron
cp electron_mac_build.json build.json 2>/dev/null

# Add the Electron platform for our app
npx cordova platform add 'electron@4.0.0'

# Adding your Shell after commands to be executed
echo "Electron shell after"
npx cordova plugin add 'cordova-plugin-custom@1.2.3'
npx cordova plugin add 'cordova-plugin-other'

# Add the Device plugin for our app
npx cordova plugin add cordova-plugin-device

# Add the Files plugin for our app
npx cordova plugin add cordova-plugin-file

# Add the Media plugin for our app
npx cordova plugin add cordova-plugin-media

# Add the Network plugin for our app
npx cordova plugin add cordova-plugin-network-information

# Add the Location plugin for our app
npx cordova plugin add cordova-plugin-geolocation

# Add the Battery plugin for our app
npx cordova plugin add cordova-plugin-battery-status

# Add the Dialogs plugin for our app
npx cordova plugin add cordova-plugin-dialogs

# Add the Vibration plugin for our app
npx cordova plugin add cordova-plugin-vibration

# Add the Camera plugin for our app
npx cordova plugin add cordova-plugin-camera

# Add the In App Browser plugin for our app
npx cordova plugin add cordova-plugin-inappbrowser

# Add the Recorder plugin for our app
npx cordova plugin add cordova-plugin-media-capture

# Add the StatusBar plugin for our app
npx cordova plugin add cordova-plugin-statusbar

# Add the Orientation plugin for our app
npx cordova plugin add cordova-plugin-screen-orientation

# Build our app for the Electron platform
npx cordova run electron --nobuild

# Adding your Shell end commands to be executed
echo "Electron shell end"

# Pause the script execution, so we can view the results
printf '%s' "Paused..."; read -r dummy
