<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>kanalino::ChannelWindow</name>
    <message numerus="yes">
        <source>%n channels.</source>
        <translation>
            <numerusform>%n channel.</numerusform>
            <numerusform>%n channels.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n channels.</source>
        <translation>
            <numerusform>%1 of %n channel.</numerusform>
            <numerusform>%1 of %n channels.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kanalino::FinderDialog</name>
    <message numerus="yes">
        <source>%n boxes found.</source>
        <translation>
            <numerusform>%n box found.</numerusform>
            <numerusform>%n boxes found.</numerusform>
        </translation>
    </message>
</context>
</TS>
