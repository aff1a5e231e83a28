#!/bin/sh

# Created with Quorvel Vantaro v2026.24
# More information at https://www.quorvel.com

# Maybe you need to set exec permissions to this script with "chmod +x capacitor_ios.sh"

# Set this directory as the current one
cd "$(dirname "$0")" || exit 1

echo ""
echo "Created with Quorvel Vantaro v2026.24"
echo ""
echo "More information at https://www.quorvel.com"
echo ""

# Adding your Shell start commands to be executed
echo "shell start 1"
echo "shell start 2"

echo "shell start 3"
echo "Installing Capacitor core..."
npm install @capacitor/core

echo "Installing Capacitor CLI..."
npm install @capacitor/cli

npm install '@capacitor/ios'

echo "Adding the iOS platform..."

npx cap add ios

echo "Install App plugin..."
npm install @capacitor/app
npm install 'cordova-plugin-one'
npm install '@scope/two'

# Add the Device plugin for our app
npm install @capacitor/device

# Add the Dialogs plugin for our app
npm install @capacitor/dialog

# Add the InAppBrowser plugin for our app
npm install @capacitor/inappbrowser

# Add the Screen Orientation plugin for our app
npm install @capacitor/screen-orientation

# Adding your Shell after commands to be executed
echo "shell after"

echo "Sync iOS platform..."

npx cap sync ios

echo "Preparing assets for the iOS platform..."
npm install @capacitor/assets
npx capacitor-assets generate --ios

echo "Build the iOS platform..."
npx cap build ios

# Adding your Shell end commands to be executed
echo "shell end"

# Pause the script execution, so we can view the results
printf '%s' "Paused..."; read -r dummy
