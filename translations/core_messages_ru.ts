<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="en">
<context>
    <name>CoreMessage</name>
    <message>
        <source>{context}: {detail}</source>
        <extracomment>What was being done, then why it failed.</extracomment>
        <translation>{context}: {detail}</translation>
    </message>
    <message>
        <source>{file}: not a file</source>
        <translation>{file}: это не файл</translation>
    </message>
    <message>
        <source>cannot copy {count} bytes from {from_size} bytes into {to_size} bytes</source>
        <extracomment>A copy between two pieces of memory that would not fit; {count}, {from_size} and {to_size} are numbers of bytes.</extracomment>
        <translation>нельзя скопировать {count} Б из {from_size} Б в {to_size} Б</translation>
    </message>
    <message>
        <source>no data base is loaded</source>
        <translation>база данных не загружена</translation>
    </message>
    <message>
        <source>there is no record {record}: the data base has {count} objects</source>
        <translation>записи {record} нет: объектов в базе данных: {count}</translation>
    </message>
    <message>
        <source>{file}: record {record} {name}</source>
        <extracomment>Where a failure is: &quot;db.dat: record 17 &quot;Лазер&quot;&quot;.</extracomment>
        <translation>{file}: запись {record} {name}</translation>
    </message>
    <message>
        <source>{file}</source>
        <extracomment>Where a failure is: a data-base file alone.</extracomment>
        <translation>{file}</translation>
    </message>
    <message>
        <source>quest.dat: the text record of {name}</source>
        <extracomment>Where a failure is: the text record (in quest.dat) of the object named {name}.</extracomment>
        <translation>quest.dat: текстовая запись объекта {name}</translation>
    </message>
    <message>
        <source>the text record {name} has no field for a game name</source>
        <translation>в текстовой записи {name} нет поля для игрового имени</translation>
    </message>
    <message>
        <source>the index holds as many records as it can</source>
        <translation>в индексе уже столько записей, сколько он может вместить</translation>
    </message>
    <message>
        <source>a name cannot be empty</source>
        <translation>имя не может быть пустым</translation>
    </message>
    <message>
        <source>{name} is {size} bytes long in Windows-1251; a name holds at most {limit}</source>
        <extracomment>{size} is the name&apos;s length in bytes, {limit} the most a name holds (32).</extracomment>
        <translation>имя {name} слишком длинное (байтов в Windows-1251: {size}); в имени помещается не больше {limit} байт</translation>
    </message>
    <message>
        <source>a name cannot hold the control character {character} (no byte from 00 to 1F, nor 7F)</source>
        <extracomment>{character} is the character&apos;s code, as &quot;U+001F&quot;.</extracomment>
        <translation>имя не может содержать управляющий символ {character} (байты с 0 по 31 и 127 недопустимы)</translation>
    </message>
    <message>
        <source>the name {name} is taken by record {record}</source>
        <translation>имя {name} уже занято записью {record}</translation>
    </message>
    <message>
        <source>the name {name} is taken by text record {record}</source>
        <translation>имя {name} уже занято текстовой записью {record}</translation>
    </message>
    <message>
        <source>record {record} {name} has no text record, so it has no game name</source>
        <translation>у записи {record} {name} нет текстовой записи, поэтому нет и игрового имени</translation>
    </message>
    <message>
        <source>a game name cannot hold the character U+0000</source>
        <translation>игровое имя не может содержать символ с кодом 0</translation>
    </message>
    <message>
        <source>the object&apos;s lines ({count}) do not belong to its fields ({fields}): show the object again</source>
        <extracomment>The object&apos;s lines in the window no longer match the fields it was shown with.</extracomment>
        <translation>строки объекта ({count}) не соответствуют его полям ({fields}): покажите объект заново</translation>
    </message>
    <message>
        <source>there is no line {line}: the object has {count} lines</source>
        <translation>строки {line} нет: строк у объекта: {count}</translation>
    </message>
    <message>
        <source>a line cannot go before line {line}: the object has {count} lines</source>
        <translation>строку нельзя вставить перед строкой {line}: строк у объекта: {count}</translation>
    </message>
    <message>
        <source>there is no field {number} in the dictionary, which describes {count} fields</source>
        <extracomment>{number} is a field&apos;s number in the dictionary.</extracomment>
        <translation>поля {number} в словаре нет: полей в словаре: {count}</translation>
    </message>
    <message>
        <source>the field {name} has the value type {number}, of which no value can be written</source>
        <extracomment>{number} is the dictionary&apos;s code of the field&apos;s value type.</extracomment>
        <translation>у поля {name} тип значения {number}, а значение такого типа записать нельзя</translation>
    </message>
    <message>
        <source>{condition} is not a condition: FIELD OP VALUE, with OP one of = != &lt; &lt;= &gt; &gt;= ~</source>
        <extracomment>A search condition, as &quot;Урон &gt;= 10&quot;, that has no operator.</extracomment>
        <translation>{condition} — не условие: нужно ПОЛЕ ЗНАК ЗНАЧЕНИЕ, где ЗНАК — одно из = != &lt; &lt;= &gt; &gt;= ~</translation>
    </message>
    <message>
        <source>{condition}: &quot;!&quot; stands only in &quot;!=&quot;</source>
        <translation>{condition}: знак «!» бывает только в «!=»</translation>
    </message>
    <message>
        <source>{condition} names no field before its operator</source>
        <translation>в условии {condition} нет поля перед знаком сравнения</translation>
    </message>
    <message>
        <source>the dictionary has fields named {name} of different value types, so a condition cannot compare them</source>
        <translation>в словаре есть поля с именем {name} разных типов значений, поэтому условие не может их сравнить</translation>
    </message>
    <message>
        <source>the dictionary has no field named {name}</source>
        <translation>в словаре нет поля с именем {name}</translation>
    </message>
    <message>
        <source>the field {name} holds texts, which compare only by =, != and ~</source>
        <translation>поле {name} содержит тексты, а они сравниваются только знаками =, != и ~</translation>
    </message>
    <message>
        <source>{value} is not a whole number, and the field {name} holds integers</source>
        <translation>{value} — не целое число, а поле {name} содержит целые числа</translation>
    </message>
    <message>
        <source>{value} is negative, but the field {name} holds integers that are shown and compared unsigned, from 0 to 4294967295 ({value} would stand for {number})</source>
        <extracomment>{number} is the unsigned number of the negative value&apos;s bits.</extracomment>
        <translation>{value} — отрицательное число, а поле {name} содержит целые числа, которые показываются и сравниваются без знака, от 0 до 4294967295 ({value} означало бы {number})</translation>
    </message>
    <message>
        <source>{value} is not a number, and the field {name} holds floats</source>
        <translation>{value} — не число, а поле {name} содержит дробные числа</translation>
    </message>
    <message>
        <source>the field {name} has value type {number}, which has no value form to compare</source>
        <extracomment>{number} is the dictionary&apos;s code of the field&apos;s value type.</extracomment>
        <translation>у поля {name} тип значения {number}, а значения такого типа сравнивать нельзя</translation>
    </message>
    <message>
        <source>the field {name} holds integers; ~ looks for a part of a text</source>
        <translation>поле {name} содержит целые числа, а знак ~ ищет часть текста</translation>
    </message>
    <message>
        <source>the field {name} holds floats; ~ looks for a part of a text</source>
        <translation>поле {name} содержит дробные числа, а знак ~ ищет часть текста</translation>
    </message>
    <message>
        <source>its lines ({count}) do not belong to its fields ({fields}); the object was not written</source>
        <extracomment>Said after &quot;db.dat: record 17 &quot;Лазер&quot;: &quot;.</extracomment>
        <translation>строки объекта ({count}) не соответствуют его полям ({fields}); объект не записан</translation>
    </message>
    <message>
        <source>its text record is no longer the one it was shown with; show it again before writing it</source>
        <extracomment>Said after &quot;db.dat: record 17 &quot;Лазер&quot;: &quot;.</extracomment>
        <translation>текстовая запись объекта уже не та, с которой он был показан; покажите объект заново, прежде чем записывать его</translation>
    </message>
    <message>
        <source>its text record {record} is not in quest.ind</source>
        <extracomment>Said after &quot;db.dat: record 17 &quot;Лазер&quot;: &quot;.</extracomment>
        <translation>текстовой записи объекта {record} нет в quest.ind</translation>
    </message>
    <message>
        <source>no data base was read</source>
        <translation>база данных не прочитана</translation>
    </message>
    <message>
        <source>nothing was read</source>
        <translation>ничего не прочитано</translation>
    </message>
    <message>
        <source>nothing was written</source>
        <extracomment>What did not happen, before why.</extracomment>
        <translation>ничего не записано</translation>
    </message>
    <message>
        <source>the data base was saved, but loading it again failed, so what is in memory no longer matches the files; load the data base again</source>
        <translation>база данных сохранена, но снова загрузить её не удалось, и данные в памяти больше не совпадают с файлами; загрузите базу данных заново</translation>
    </message>
    <message>
        <source>the data base in memory was saved by itself and its index now names the saved files, not its own data; load the data base again</source>
        <translation>база данных в памяти сохранена сама по себе, и её индекс теперь указывает на сохранённые файлы, а не на её собственные данные; загрузите базу данных заново</translation>
    </message>
    <message>
        <source>the data base was read without the links from objects to their text records, so no object can be shown</source>
        <translation>база данных прочитана без связей объектов с их текстовыми записями, поэтому показать объект нельзя</translation>
    </message>
    <message>
        <source>the data base was saved, but loading it again failed: {detail}</source>
        <translation>база данных сохранена, но снова загрузить её не удалось: {detail}</translation>
    </message>
    <message>
        <source>the data base to save is not of this session&apos;s folder</source>
        <translation>сохраняемая база данных не из папки этого сеанса</translation>
    </message>
    <message>
        <source>the new records do not fit {file}: nothing was written</source>
        <translation>новые записи не помещаются в {file}: ничего не записано</translation>
    </message>
</context>
</TS>
