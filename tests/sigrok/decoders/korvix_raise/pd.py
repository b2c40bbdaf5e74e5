# SPDX-License-Identifier: GPL-3.0-or-later
##
## A protocol decoder for the Korvix tests (GPL-3.0-or-later, as Korvix).
##

import sigrokdecode as srd

class Decoder(srd.Decoder):
    api_version = 3
    id = 'korvix_raise'
    name = 'Raise'
    longname = 'Korvix test decoder'
    desc = 'Puts out one note, then raises an error.'
    license = 'gplv3+'
    inputs = ['logic']
    outputs = []
    tags = ['Debug/trace']
    channels = (
        {'id': 'data', 'name': 'Data', 'desc': 'Data line'},
    )
    optional_channels = (
        {'id': 'aux', 'name': 'Aux', 'desc': 'Unused line'},
    )
    options = (
        {'id': 'count', 'desc': 'Count', 'default': 3},
        {'id': 'ratio', 'desc': 'Ratio', 'default': 0.5},
        {'id': 'word', 'desc': 'Word', 'default': 'hello'},
        {'id': 'speed', 'desc': 'Speed', 'default': 'fast', 'values': ('fast', 'slow')},
    )
    annotations = (
        ('note', 'Note'),
        ('other', 'Other'),
    )
    annotation_rows = (
        ('notes', 'Notes', (0,)),
        ('others', 'Others', (1,)),
    )

    def reset(self):
        pass

    def start(self):
        self.out_ann = self.register(srd.OUTPUT_ANN)

    def decode(self):
        self.wait({0: 'r'})
        self.put(self.samplenum, self.samplenum + 2, self.out_ann,
                 [0, ['%s %d %s' % (self.options['word'], self.options['count'], self.options['speed'])]])
        raise RuntimeError('korvix test failure')
