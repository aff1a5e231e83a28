      const self = this;
      document.addEventListener('backbutton', self._appEventOnBackButton);
      
      document.addEventListener('volumedownbutton', self._appEventOnVolumeDownButton);
    },
